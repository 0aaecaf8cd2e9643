// Opens the label printing screen from the dashboard and prints the jobs it hands over.
import { useState } from 'react';
import { useToast } from '../frame/ToastContext';
import type { LabelItem, LabelMoves } from './label-pdf';
import { printLabelJob } from './print-label-job';
import { PrintLabelsPage } from './PrintLabelsPage';

export function LabelPrintingEntry() {
  const { showDownloadSuccess } = useToast();
  const [open, setOpen] = useState(false);
  const [printing, setPrinting] = useState(false);

  const printLabels = async (items: LabelItem[], start: number, printerName: string, moves: LabelMoves) => {
    if (items.length === 0) return false;
    setPrinting(true);
    try {
      return await printLabelJob(items, start, printerName, moves, showDownloadSuccess);
    } finally {
      setPrinting(false);
    }
  };

  return (
    <div className="dashboard-label-printing">
      <button type="button" className="nav-tab" onClick={() => setOpen(!open)}>
        הדפסת מדבקות
      </button>
      {open && <PrintLabelsPage onPrint={printLabels} loading={printing} />}
    </div>
  );
}
