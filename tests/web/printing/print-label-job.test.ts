// Printing a job handed over by the label screen: silently on the named printer, else through a
// print window; a failed PDF request ends in the alert and counts as not printed.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { removeMockHost, type MockHost } from '../support/mock-host';
import { PDF_BYTES, printingHost, quietConsole } from './printing-fixtures';

const pdfRequests = vi.hoisted(() => ({ calls: [] as unknown[][], fail: null as Error | null }));
vi.mock('../../../web/printing/label-pdf', async (original) => ({
  ...(await original<object>()),
  generateLabelsPdf: async (...args: unknown[]) => {
    pdfRequests.calls.push(args);
    if (pdfRequests.fail) throw pdfRequests.fail;
    return new Blob([PDF_BYTES], { type: 'application/pdf' });
  },
}));
const { printLabelJob } = await import('../../../web/printing/print-label-job');

const items = [
  { id: 1, name: 'א', code: 'MTZ-1', serialNumber: 1, isMitzva: true, position: 4 },
  { id: 2, name: 'ב', code: 'MBR-2', serialNumber: 2, isMitzva: false },
];

describe('printLabelJob', () => {
  let host: MockHost;
  let opened: string[];
  beforeEach(() => {
    pdfRequests.calls.length = 0;
    pdfRequests.fail = null;
    host = printingHost();
    quietConsole();
    opened = [];
    URL.createObjectURL = vi.fn(() => 'blob:job');
    URL.revokeObjectURL = vi.fn();
    vi.spyOn(window, 'open').mockImplementation((url) => {
      opened.push(String(url));
      return null;
    });
    vi.spyOn(window, 'alert').mockImplementation(() => {});
  });
  afterEach(() => removeMockHost());

  it('sends the combined job silently to the printer', async () => {
    expect(await printLabelJob(items, 3, 'B', { 1: 9 }, () => {})).toBe(true);
    expect(pdfRequests.calls[0]).toEqual([
      [
        { name: 'א', code: 'MTZ-1', serialNumber: 1, isMitzva: true },
        { name: 'ב', code: 'MBR-2', serialNumber: 2, isMitzva: false },
      ],
      3,
      'combined',
      { 1: 9 },
    ]);
    const [cmd, args] = host.calls.at(-1)!;
    expect([cmd, atob(args.pdfBase64 as string), args.printerName]).toEqual(['print_pdf_direct', PDF_BYTES, 'B']);
    expect(opened).toEqual([]);
  });

  it('falls back to a print window when the silent print fails or no printer came', async () => {
    host.answer('print_pdf_direct', () => Promise.reject('Print error: no printer named "B"'));
    expect(await printLabelJob(items, 1, 'B', {}, () => {})).toBe(true);
    expect(await printLabelJob(items, 1, '', {}, () => {})).toBe(true);
    expect(opened).toEqual(['blob:job', 'blob:job']);
    expect(window.alert).not.toHaveBeenCalled();
  });

  it('downloads for the PDF printer, and a failed PDF request prints nothing', async () => {
    const shown: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
    expect(await printLabelJob([items[0]], 1, '__PDF__', {}, (name) => shown.push(name))).toBe(true);
    expect(shown).toEqual([`מצוות-${new Date().toISOString().slice(0, 10)}.pdf`]);

    pdfRequests.fail = new Error('Server PDF generation failed: 500 Internal Server Error');
    expect(await printLabelJob(items, 1, 'B', {}, () => {})).toBe(false);
    expect(window.alert).toHaveBeenCalledWith('שגיאה בהדפסה. אנא נסה שוב.');
    expect(await printLabelJob([], 1, 'B', {}, () => {})).toBe(false);
  });
});
