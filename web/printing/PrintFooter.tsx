// The footer of the label printing screen: the selected count, the cells the job takes on the
// first sheet, and the download and print buttons.
import { LabelSheet } from './label-sheet';
import { DownloadIcon, PrinterIcon } from './print-icons';

interface PrintFooterProps {
  count: number;
  start: number;
  loading: boolean;
  downloading: boolean;
  printAvailable: boolean;
  onDownload: () => void;
  onPrint: () => void;
}

function printText(loading: boolean, downloading: boolean, available: boolean): string {
  if (loading || downloading) return 'מדפיס...';
  return available ? 'הדפס' : 'אין מדפסת';
}

export function PrintFooter({ count, start, loading, downloading, printAvailable, onDownload, onPrint }: PrintFooterProps) {
  const last = Math.min(start + count - 1, LabelSheet.totalLabels);
  return (
    <footer className="print-labels-footer">
      <div className="print-footer-summary">
        <span className="print-footer-count">{count}</span>
        <span>פריטים נבחרו להדפסה</span>
        <span className="print-footer-range">
          מתא {start} עד {last}
        </span>
      </div>
      <div className="print-footer-actions">
        <button
          type="button"
          className="print-footer-download"
          disabled={count === 0 || downloading || loading}
          onClick={onDownload}
        >
          <span className={downloading ? 'icon-bounce' : undefined}>
            <DownloadIcon size={18} />
          </span>
          {downloading ? 'מוריד...' : 'הורד כ-PDF'}
        </button>
        <button
          type="button"
          className="print-footer-print"
          disabled={count === 0 || loading || downloading || !printAvailable}
          title={printAvailable ? undefined : 'לא נמצאה מדפסת מחוברת'}
          onClick={onPrint}
        >
          {loading ? <span className="loading-spinner print-spinner" /> : <PrinterIcon size={18} />}
          {printText(loading, downloading, printAvailable)}
        </button>
      </div>
    </footer>
  );
}
