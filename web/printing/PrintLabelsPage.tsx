// The label printing tab: choose members, mitzvot or both, see where their labels fall on the
// sheet that is in the printer (after its used cells), move single labels, then print the job on
// the chosen printer or download it as a PDF.
import { useState } from 'react';
import { useToast } from '../frame/ToastContext';
import { LabelSheet } from './label-sheet';
import { buildItems, itemAtCell, lastCellOfJob, selectedCount, type PrintMode } from './label-items';
import { LAST_PRINT_POSITION, memoryAfterJob, nextCell, readLastUsedCell, usedCellsShown, writeLastUsedCell } from './label-memory';
import { generateLabelsPdf, labelsFileName, type LabelItem, type LabelJobType, type LabelMoves } from './label-pdf';
import { downloadPdf } from './pdf-files';
import { LabelSheetsPreview } from './LabelSheetsPreview';
import { ModeCards } from './ModeCards';
import { PrintFooter } from './PrintFooter';
import { SelectionPanel } from './SelectionPanel';
import { useLabelLists } from './use-label-lists';
import { useFitToWindow } from './use-fit-to-window';
import { usePrinterChoice } from './use-printer-choice';
import { PrinterIcon } from './print-icons';

export interface PrintLabelsPageProps {
  /**
   * Hands a job over for printing; not awaited. When it answers a promise, the memory of used
   * cells advances once that settles, and not at all when it settles with false.
   */
  onPrint: (items: LabelItem[], startPosition: number, printerName: string, positions: LabelMoves) => unknown;
  loading?: boolean;
}

const jobTypeOfMode: Record<PrintMode, LabelJobType> = {
  members: 'members',
  mitzvot: 'mitzvot',
  combined: 'combined',
  printer: 'combined',
};

function toggled(set: ReadonlySet<number>, id: number): Set<number> {
  const next = new Set(set);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}

export function PrintLabelsPage({ onPrint, loading = false }: PrintLabelsPageProps) {
  const { showDownloadSuccess } = useToast();
  const [mode, setMode] = useState<PrintMode>('members');
  const [chosenMembers, setChosenMembers] = useState<Set<number>>(new Set());
  const [chosenMitzvot, setChosenMitzvot] = useState<Set<number>>(new Set());
  const [used, setUsed] = useState(0);
  const [start, setStart] = useState(1);
  const [downloading, setDownloading] = useState(false);
  const [moves, setMoves] = useState<LabelMoves>({});
  const [pendingMove, setPendingMove] = useState<number | null>(null);

  const applyMemory = (memory: number) => {
    setUsed(usedCellsShown(memory));
    setStart(nextCell(memory));
  };

  const loadMemory = async () => {
    const memory = await readLastUsedCell();
    if (memory >= LabelSheet.totalLabels) {
      writeLastUsedCell(0).catch((error) => console.error('Failed to save last print position:', error));
      applyMemory(0);
    } else if (memory > 0) {
      applyMemory(memory);
    }
  };

  const lists = useLabelLists(() => {
    loadMemory().catch((error) => console.error(`Error loading ${LAST_PRINT_POSITION}:`, error));
  });
  const printers = usePrinterChoice();
  const pageRef = useFitToWindow<HTMLDivElement>(lists.loading);

  const items = buildItems(mode, lists.members, lists.mitzvot, chosenMembers, chosenMitzvot);
  const count = selectedCount(mode, chosenMembers, chosenMitzvot);
  const printAvailable = printers.host && printers.printers.length > 0 && printers.chosen !== '';

  const dropMoves = () => {
    setMoves({});
    setPendingMove(null);
  };

  const chooseMembers = (next: Set<number>) => {
    setChosenMembers(next);
    dropMoves();
  };
  const chooseMitzvot = (next: Set<number>) => {
    setChosenMitzvot(next);
    dropMoves();
  };

  // The job took its cells: the memory is the last used cell of the sheet it ended on.
  const advanceMemory = (lastCell: number) => {
    const memory = memoryAfterJob(lastCell);
    applyMemory(memory);
    writeLastUsedCell(memory).catch((error) => console.error('Failed to save last print position:', error));
  };

  const print = () => {
    if (items.length === 0) return;
    const lastCell = lastCellOfJob(items.length, start, used, moves);
    const handed = onPrint(items, start, printers.chosen, moves);
    Promise.resolve(handed).then(
      (accepted) => {
        if (accepted !== false) advanceMemory(lastCell);
      },
      (error) => console.error('Error printing:', error),
    );
    dropMoves();
  };

  const download = async () => {
    if (items.length === 0) return;
    setDownloading(true);
    try {
      const type = jobTypeOfMode[mode];
      console.log('[PDF] Generating PDF via server...');
      console.log('[PDF] Items:', items.length, 'Type:', type, 'Start:', start);
      const request = items.map(({ name, code, serialNumber, isMitzva }) => ({ name, code, serialNumber, isMitzva }));
      const pdf = await generateLabelsPdf(request, start, type, moves);
      console.log('[PDF] Blob received:', pdf.size, 'bytes');
      const fileName = labelsFileName(type);
      downloadPdf(pdf, fileName);
      showDownloadSuccess(fileName);
      advanceMemory(lastCellOfJob(items.length, start, used, moves));
      dropMoves();
    } catch (error) {
      console.error('Error generating PDF:', error);
    } finally {
      setDownloading(false);
    }
  };

  const startNewSheet = async () => {
    try {
      await writeLastUsedCell(0);
      applyMemory(0);
    } catch (error) {
      console.error('Failed to save last print position:', error);
    }
  };

  // Moving a label: a click picks up the label in a cell, the next click puts it into a free cell.
  const clickCell = (cell: number) => {
    if (cell <= used) return;
    const at = itemAtCell(cell, items.length, start, moves);
    if (pendingMove === null) {
      if (at !== undefined) setPendingMove(at);
      return;
    }
    if (at === undefined) setMoves({ ...moves, [pendingMove]: cell });
    setPendingMove(null);
  };

  if (lists.loading) {
    return (
      <div className="print-labels-page" ref={pageRef}>
        <div className="print-labels-loading">טוען נתונים...</div>
      </div>
    );
  }

  return (
    <div className="print-labels-page" ref={pageRef}>
      <header className="print-labels-header">
        <div className="print-labels-header-icon">
          <PrinterIcon size={32} />
        </div>
        <div>
          <h1 className="print-labels-title">הדפסת מדבקות QR</h1>
          <p className="print-labels-subtitle">בחר סוג הדפסה והגדר את המיקומים על דף המדבקות</p>
        </div>
      </header>

      <ModeCards
        mode={mode}
        onModeChange={setMode}
        membersCount={lists.members.length}
        mitzvotCount={lists.mitzvot.length}
        printersLoading={printers.loading}
        printerCount={printers.printers.length}
        chosenPrinter={printers.chosen}
      />

      <div className="print-labels-body">
        <section className="print-labels-preview">
          <div className="print-labels-preview-head">
            <h2>תצוגת דף מדבקות (A4)</h2>
            <div className="print-labels-usage">
              <span>{used} תאים נוצלו</span>
              <span>•</span>
              <span>{LabelSheet.totalLabels - used} פנויים</span>
            </div>
            <button type="button" className="print-labels-new-sheet" onClick={startNewSheet}>
              התחל דף חדש
            </button>
            <div className="print-labels-legend">
              <span className="legend-item">
                <span className="legend-dot used" />
                נוצל
              </span>
              <span className="legend-item">
                <span className="legend-dot available" />
                פנוי
              </span>
              <span className="legend-item">
                <span className="legend-dot start" />
                התחלה
              </span>
            </div>
          </div>
          <LabelSheetsPreview
            items={items}
            used={used}
            start={start}
            moves={moves}
            pendingMove={pendingMove}
            onCellClick={clickCell}
          />
        </section>

        <SelectionPanel
          mode={mode}
          used={used}
          onContinue={() => setStart(nextCell(used))}
          members={lists.members}
          mitzvot={lists.mitzvot}
          chosenMembers={chosenMembers}
          chosenMitzvot={chosenMitzvot}
          onToggleMember={(id) => chooseMembers(toggled(chosenMembers, id))}
          onToggleMitzva={(id) => chooseMitzvot(toggled(chosenMitzvot, id))}
          onAllMembers={() => chooseMembers(new Set(lists.members.map((m) => m.id)))}
          onNoMembers={() => chooseMembers(new Set())}
          onAllMitzvot={() => chooseMitzvot(new Set(lists.mitzvot.map((t) => t.id)))}
          onNoMitzvot={() => chooseMitzvot(new Set())}
          printers={printers}
        />
      </div>

      <PrintFooter
        count={count}
        start={start}
        loading={loading}
        downloading={downloading}
        printAvailable={printAvailable}
        onDownload={download}
        onPrint={print}
      />
    </div>
  );
}
