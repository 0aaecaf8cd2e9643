// Printing label sheets: the PDF from the service, straight to the chosen printer, else through
// a print window.
import { invoke } from '../../host-api/invoke';
import { labelPrintArgs, labelPrintCommands } from '../../host-api/plugin-args';
import { generateLabelsPdf, type LabelItem, type LabelJobType } from '../../printing/label-pdf';

const PRINT_DELAY_MS = 500;
const RELEASE_AFTER_MS = 60_000;

export function labelJobType(items: readonly LabelItem[]): LabelJobType {
  if (items.every((item) => item.isMitzva)) return 'mitzvot';
  if (items.every((item) => !item.isMitzva)) return 'members';
  return 'combined';
}

function base64Of(pdf: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const url = String(reader.result);
      resolve(url.slice(url.indexOf(',') + 1));
    };
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(pdf);
  });
}

function printInWindow(pdf: Blob): void {
  const url = URL.createObjectURL(pdf);
  const opened = window.open(url, '_blank');
  if (opened) {
    opened.addEventListener('load', () => setTimeout(() => opened.print(), PRINT_DELAY_MS));
  }
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_AFTER_MS);
}

/** Never fails to its caller: a failure ends in the alert. */
export async function printLabelSheets(
  items: LabelItem[],
  startPosition: number,
  printerName: string,
  positions: Record<number, number>,
): Promise<void> {
  try {
    const request = items.map(({ name, code, serialNumber, isMitzva }) => ({ name, code, serialNumber, isMitzva }));
    const type = labelJobType(request);
    console.log('[Print] Generating PDF via server...', request.length, type, startPosition);
    const pdf = await generateLabelsPdf(request, startPosition, type, positions);
    console.log('[Print] PDF blob received:', pdf.size);
    if (printerName) {
      try {
        await invoke<string>(labelPrintCommands.printPdfDirect, labelPrintArgs.printPdfDirect(await base64Of(pdf), printerName));
        return;
      } catch (failure) {
        console.error('Direct print failed, falling back to browser print:', failure);
      }
    }
    printInWindow(pdf);
  } catch (error) {
    console.error('Error printing:', error);
    alert('שגיאה בהדפסה. אנא נסה שוב.');
  }
}
