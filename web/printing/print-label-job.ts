// Printing a label job handed over by the label printing screen: the service makes the PDF, which
// goes silently to the chosen printer, or to a print window when there is none or the silent
// print fails. Failures end in an alert; the answer says whether the job got to a printer.
import { invoke } from '../host-api/invoke';
import { printArgs, printCommands } from '../host-api/plugin-args';
import { generateLabelsPdf, jobTypeOf, labelsFileName, type LabelItem, type LabelMoves } from './label-pdf';
import { downloadPdf, pdfToBase64 } from './pdf-files';

/** The printer name that stands for "download the PDF". */
export const PDF_PRINTER = '__PDF__';
const PRINT_WINDOW_DELAY_MS = 500;
const PRINT_WINDOW_URL_LIFE_MS = 60_000;

function openPrintWindow(pdf: Blob): void {
  const url = URL.createObjectURL(pdf);
  const printWindow = window.open(url, '_blank');
  printWindow?.addEventListener('load', () => {
    setTimeout(() => printWindow.print(), PRINT_WINDOW_DELAY_MS);
  });
  setTimeout(() => URL.revokeObjectURL(url), PRINT_WINDOW_URL_LIFE_MS);
}

export async function printLabelJob(
  items: LabelItem[],
  startPosition: number,
  printerName: string | undefined,
  moves: LabelMoves,
  showDownloadSuccess: (fileName: string) => void,
): Promise<boolean> {
  if (items.length === 0) return false;
  try {
    const type = jobTypeOf(items);
    console.log('[Print] Generating PDF via server...', items.length, type, startPosition);
    const request = items.map(({ name, code, serialNumber, isMitzva }) => ({
      name,
      code,
      serialNumber,
      isMitzva,
    }));
    const pdf = await generateLabelsPdf(request, startPosition, type, moves);
    console.log('[Print] PDF blob received:', pdf.size);
    if (printerName === PDF_PRINTER) {
      const fileName = labelsFileName(type);
      downloadPdf(pdf, fileName);
      showDownloadSuccess(fileName);
      return true;
    }
    if (printerName) {
      try {
        await invoke(printCommands.printPdfDirect, printArgs.printPdf(await pdfToBase64(pdf), printerName));
        return true;
      } catch (error) {
        console.error('Direct print failed, falling back to browser print:', error);
      }
    }
    openPrintWindow(pdf);
    return true;
  } catch (error) {
    console.error('Error printing:', error);
    alert('שגיאה בהדפסה. אנא נסה שוב.');
    return false;
  }
}
