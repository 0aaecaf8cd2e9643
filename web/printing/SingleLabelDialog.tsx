// Prints the label of one member or one mitzva into a chosen cell of a partly used label sheet,
// or downloads that one-label sheet as a PDF. The screen keeps the dialog mounted: the memory of
// used cells and the printer list are read when the screen mounts, and the dialog shows whatever
// state they are in when it opens.
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { fullName } from '../data/member-name';
import type { Member, Ticket } from '../data/types';
import { invoke } from '../host-api/invoke';
import { printArgs, printCommands } from '../host-api/plugin-args';
import { useToast } from '../frame/ToastContext';
import { LabelSheet } from './label-sheet';
import { nextCell, readLastUsedCell, writeLastUsedCell } from './label-memory';
import { generateLabelsPdf, type LabelItem } from './label-pdf';
import { LabelMock } from './LabelMock';
import { downloadPdf, pdfToBase64 } from './pdf-files';
import { CheckIcon, CloseIcon, DownloadIcon, AlertCircleIcon, PersonIcon, PrinterIcon, ShieldCheckIcon } from './print-icons';
import { usePrinterChoice } from './use-printer-choice';

export type SingleLabelDialogProps =
  | { form: 'member'; target: Member | null; onClose: () => void }
  | { form: 'mitzva'; target: Ticket | null; onClose: () => void };

const SHORT_CODE_LIMIT = 10;

interface FormParts {
  item: LabelItem;
  shortCode: string;
  fileName: string;
  keys: string;
}

function formParts(props: SingleLabelDialogProps): FormParts | null {
  if (props.target === null) return null;
  if (props.form === 'member') {
    const m = props.target;
    return {
      item: { name: fullName(m), code: m.code, serialNumber: m.id, isMitzva: false },
      shortCode: m.code.length > SHORT_CODE_LIMIT ? `מת-${m.id}` : m.code,
      fileName: `מתפלל-${m.first_name}-${m.last_name}.pdf`,
      keys: 'members.printPosition',
    };
  }
  const t = props.target;
  return {
    item: { name: t.name, code: t.code, serialNumber: t.id, isMitzva: true },
    shortCode: t.code.length > SHORT_CODE_LIMIT ? `מצ-${t.id}` : t.code,
    fileName: `מצווה-${t.name}.pdf`,
    keys: 'mitzvot.printPosition',
  };
}

export function SingleLabelDialog(props: SingleLabelDialogProps) {
  const { t } = useTranslation();
  const { showDownloadSuccess } = useToast();
  const [lastUsed, setLastUsed] = useState(0);
  const [cell, setCell] = useState(1);
  const [printing, setPrinting] = useState(false);
  const [downloading, setDownloading] = useState(false);
  const printers = usePrinterChoice(false);
  const parts = formParts(props);
  const { target, onClose } = props;

  useEffect(() => {
    readLastUsedCell()
      .then(setLastUsed)
      .catch((error) => console.error('Error loading last print position:', error));
  }, []);

  // Each opening chooses the cell after the memory.
  const [openedFor, setOpenedFor] = useState<Member | Ticket | null>(null);
  if (target !== openedFor) {
    setOpenedFor(target);
    if (target !== null) setCell(nextCell(lastUsed));
  }

  if (parts === null) return null;
  const k = (key: string) => t(`${parts.keys}.${key}`);
  const type = parts.item.isMitzva ? 'mitzvot' : 'members';
  const canPrint = printers.chosen !== '' && printers.host;
  const alertError = (error: unknown) => alert(`${t('common.error')}: ${String(error)}`);

  const makePdf = () => generateLabelsPdf([parts.item], cell, type, { 0: cell });

  const print = async () => {
    if (!canPrint) return;
    setPrinting(true);
    try {
      const pdf = await makePdf();
      await invoke(printCommands.printPdfDirect, printArgs.printPdf(await pdfToBase64(pdf), printers.chosen));
      try {
        await writeLastUsedCell(cell);
        setLastUsed(cell);
      } catch (error) {
        console.error('Failed to save last print position:', error);
      }
      onClose();
    } catch (error) {
      console.error('Print error:', error);
      alertError(error);
    } finally {
      setPrinting(false);
    }
  };

  const download = async () => {
    setDownloading(true);
    try {
      const pdf = await makePdf();
      downloadPdf(pdf, parts.fileName);
      showDownloadSuccess(parts.fileName);
      await writeLastUsedCell(cell);
      setLastUsed(cell);
      onClose();
    } catch (error) {
      console.error('PDF error:', error);
      alertError(error);
    } finally {
      setDownloading(false);
    }
  };

  const startNewPage = async () => {
    try {
      await writeLastUsedCell(0);
      setLastUsed(0);
      setCell(1);
    } catch {
      // nothing changes
    }
  };

  const next = nextCell(lastUsed);
  return (
    <div className="modal-overlay print-position-overlay" onClick={onClose}>
      <div className="print-position-modal" onClick={(event) => event.stopPropagation()}>
        <div className="print-position-header">
          <h2>{k('title')}</h2>
          <button type="button" className="print-position-close" onClick={onClose} aria-label={t('common.cancel')}>
            <CloseIcon size={20} />
          </button>
        </div>

        <div className="print-position-body">
          <div className="print-position-preview">
            <h3>{k('pagePreview')}</h3>
            <div className="print-position-legend">
              <span className="legend-item">
                <span className="legend-dot used" />
                {k('used')}
              </span>
              <span className="legend-item">
                <span className="legend-dot available" />
                {k('available')}
              </span>
            </div>
            <div className="print-position-sheet">
              {Array.from({ length: LabelSheet.totalLabels }, (_, index) => {
                const n = index + 1;
                const used = n <= lastUsed;
                const chosen = n === cell;
                if (used) {
                  return (
                    <div key={n} className={`position-cell used${chosen ? ' selected' : ''}`} title={k('cellUsed')}>
                      <CheckIcon size={14} />
                    </div>
                  );
                }
                if (chosen) {
                  return (
                    <div key={n} className="position-cell selected">
                      <LabelMock name={parts.item.name} isMitzva={parts.item.isMitzva} />
                    </div>
                  );
                }
                return (
                  <div
                    key={n}
                    className="position-cell available"
                    title={`${t('common.position')} ${n}`}
                    data-cell={n}
                    onClick={() => setCell(n)}
                  >
                    {n}
                  </div>
                );
              })}
            </div>
          </div>

          <div className="print-position-sidebar">
            {lastUsed > 0 && (
              <div className="position-memory-card">
                <div className="position-memory-title">{k('memoryTitle')}</div>
                <div className="position-memory-subtitle">{k('memorySubtitle')}</div>
                <div className="position-memory-row">
                  <span>{k('lastPosition')}</span>
                  <span>
                    {t('common.cell')} {lastUsed}
                  </span>
                </div>
                <div className="position-memory-row">
                  <span>{k('availableSlots')}</span>
                  <span>
                    {LabelSheet.totalLabels - lastUsed} {k('labels')}
                  </span>
                </div>
                <button type="button" className="position-memory-continue" onClick={() => setCell(next)}>
                  {k('continueFrom')} {next}
                </button>
              </div>
            )}

            <div className="position-target-card">
              <div className="position-target-heading">{k('printingLabel')}</div>
              <div className="position-target">
                <span className="position-target-icon">
                  {parts.item.isMitzva ? <ShieldCheckIcon size={20} /> : <PersonIcon size={20} />}
                </span>
                <span className="position-target-text">
                  <span className="position-target-name">{parts.item.name}</span>
                  <span className="position-target-code">{parts.shortCode}</span>
                </span>
              </div>
              <div className="position-selected-row">
                <span>{k('selectedPosition')}</span>
                <span>
                  {t('common.cell')} {cell}
                </span>
              </div>
            </div>

            <button type="button" className="position-new-page" onClick={startNewPage}>
              {k('startNewPage')}
            </button>

            <div className="position-printers">
              <div className="position-printers-heading">בחר מדפסת:</div>
              {printers.loading ? (
                <div className="position-printers-note">{t('common.loadingPrinters')}</div>
              ) : printers.printers.length === 0 ? (
                <div className="position-printers-empty">
                  <AlertCircleIcon size={18} />
                  {t('common.noPrinters')}
                </div>
              ) : (
                printers.printers.map((printer, index) => (
                  <div
                    key={`${printer.name}-${index}`}
                    className={`position-printer-row${printer.name === printers.chosen ? ' chosen' : ''}`}
                    onClick={() => printers.pick(printer.name)}
                  >
                    <span className="position-printer-box">{printer.name === printers.chosen ? '✓' : ''}</span>
                    <span className="printer-item-name" dir="ltr">
                      {printer.name || 'מדפסת ללא שם'}
                    </span>
                    {printer.is_default && <span className="position-default-badge">{t('common.default')}</span>}
                  </div>
                ))
              )}
            </div>
          </div>
        </div>

        <div className="print-position-footer">
          <button
            type="button"
            className="btn position-download"
            disabled={downloading || printing}
            onClick={download}
          >
            <span className={downloading ? 'icon-pulse' : undefined}>
              <DownloadIcon size={18} />
            </span>
            {downloading ? t('common.loading') : k('downloadPdf')}
          </button>
          <button
            type="button"
            className="btn btn-primary position-print"
            disabled={!canPrint || printing || downloading}
            title={canPrint ? undefined : k('noPrinter')}
            onClick={print}
          >
            <PrinterIcon size={18} />
            {printing ? t('common.loading') : canPrint ? k('print') : k('noPrinter')}
          </button>
          <button type="button" className="btn position-cancel" onClick={onClose}>
            {t('common.cancel')}
          </button>
        </div>
      </div>
    </div>
  );
}

export default SingleLabelDialog;
