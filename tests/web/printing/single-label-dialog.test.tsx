// The single-label dialog: the cell it offers from the memory, printing and downloading one
// label, and what a failure leaves.
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../../web/frame/i18n';
import { ToastProvider } from '../../../web/frame/ToastContext';
import type { Member, Ticket } from '../../../web/data/types';
import { removeMockHost, type MockHost } from '../support/mock-host';
import { member, mitzva, PDF_BYTES, printingHost, quietConsole, settingsTable } from './printing-fixtures';

vi.mock('../../../web/data/settings', async () => {
  const { settingsTable: table } = await import('./printing-fixtures');
  return {
    getSetting: async (key: string) => table.get(key) || null,
    setSetting: async (key: string, value: string) => void table.set(key, value),
  };
});
const pdfRequests = vi.hoisted(() => ({ calls: [] as unknown[][], fail: null as Error | null }));
vi.mock('../../../web/printing/label-pdf', async (original) => ({
  ...(await original<object>()),
  generateLabelsPdf: async (...args: unknown[]) => {
    pdfRequests.calls.push(args);
    if (pdfRequests.fail) throw pdfRequests.fail;
    return new Blob([PDF_BYTES], { type: 'application/pdf' });
  },
}));

const { SingleLabelDialog } = await import('../../../web/printing/SingleLabelDialog');
initTranslations();

function Screen({ form, target }: { form: 'member' | 'mitzva'; target: Member | Ticket }) {
  const [open, setOpen] = useState<Member | Ticket | null>(null);
  return (
    <ToastProvider>
      <button onClick={() => setOpen(target)}>open</button>
      {form === 'member' ? (
        <SingleLabelDialog form="member" target={open as Member | null} onClose={() => setOpen(null)} />
      ) : (
        <SingleLabelDialog form="mitzva" target={open as Ticket | null} onClose={() => setOpen(null)} />
      )}
    </ToastProvider>
  );
}

async function openDialog(form: 'member' | 'mitzva', target: Member | Ticket) {
  render(<Screen form={form} target={target} />);
  await waitFor(() => expect(screen.queryByText('טוען מדפסות...')).toBeNull(), { timeout: 100 }).catch(() => {});
  fireEvent.click(screen.getByText('open'));
  await screen.findByText('A');
}

const cellSelected = () => document.querySelector('.position-selected-row')?.textContent;

describe('SingleLabelDialog', { timeout: 15000 }, () => {
  let host: MockHost;
  beforeEach(() => {
    settingsTable.clear();
    localStorage.clear();
    pdfRequests.calls.length = 0;
    pdfRequests.fail = null;
    host = printingHost();
    quietConsole();
    vi.spyOn(window, 'alert').mockImplementation(() => {});
  });
  afterEach(() => removeMockHost());

  it('offers the cell after the memory and prints there, storing it', async () => {
    settingsTable.set('lastPrintPosition', '5');
    await openDialog('member', member(3, 'דוד', 'כהן'));
    expect(cellSelected()).toBe('מיקום נבחר:תא 6');
    expect(screen.getByText('27 מדבקות')).toBeTruthy();
    expect(document.querySelectorAll('.position-cell.used')).toHaveLength(5);
    fireEvent.click(document.querySelector('[data-cell="9"]')!);
    fireEvent.click(screen.getByRole('button', { name: /^הדפס$/ }));
    await waitFor(() => expect(screen.queryByText('הדפסת מדבקה')).toBeNull());
    expect(pdfRequests.calls[0]).toEqual([
      [{ name: 'דוד כהן', code: 'MBR-3', serialNumber: 3, isMitzva: false }],
      9,
      'members',
      { 0: 9 },
    ]);
    const [cmd, args] = host.calls.at(-1)!;
    expect(cmd).toBe('print_pdf_direct');
    expect(atob(args.pdfBase64 as string)).toBe(PDF_BYTES);
    expect(args.printerName).toBe('A');
    expect(settingsTable.get('lastPrintPosition')).toBe('9');
    fireEvent.click(screen.getByText('open'));
    expect(cellSelected()).toBe('מיקום נבחר:תא 10');
  });

  it('takes a full sheet as it is and continues from cell 1', async () => {
    settingsTable.set('lastPrintPosition', '32');
    await openDialog('mitzva', mitzva(4, 'פתיחה', 'MTZ-0000000004'));
    expect(screen.getByText('0 מדבקות')).toBeTruthy();
    expect(screen.getByText('המשך מתא 1')).toBeTruthy();
    expect(cellSelected()).toBe('מיקום נבחר:תא 1');
    expect(document.querySelector('.position-cell.used.selected')).not.toBeNull();
    expect(screen.getByText('מצ-4')).toBeTruthy();
    expect(settingsTable.get('lastPrintPosition')).toBe('32');
    fireEvent.click(screen.getByRole('button', { name: /^הדפס$/ }));
    await waitFor(() => expect(settingsTable.get('lastPrintPosition')).toBe('1'));
  });

  it('a failed print keeps the dialog and the memory; a download moves the memory', async () => {
    settingsTable.set('lastPrintPosition', '2');
    host.answer('print_pdf_direct', () => Promise.reject('Print error: no printer named "A"'));
    await openDialog('member', member(7, 'שרה', 'לוי'));
    fireEvent.click(screen.getByRole('button', { name: /^הדפס$/ }));
    await waitFor(() => expect(window.alert).toHaveBeenCalledWith('שגיאה: Print error: no printer named "A"'));
    expect(screen.getByText('הדפסת מדבקה')).toBeTruthy();
    expect(settingsTable.get('lastPrintPosition')).toBe('2');

    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
    URL.createObjectURL = vi.fn(() => 'blob:label');
    URL.revokeObjectURL = vi.fn();
    fireEvent.click(screen.getByText('הורד כ-PDF'));
    await waitFor(() => expect(settingsTable.get('lastPrintPosition')).toBe('3'));
    expect((click.mock.contexts[0] as HTMLAnchorElement).download).toBe('מתפלל-שרה-לוי.pdf');
    expect(await screen.findByText('המסמך "מתפלל-שרה-לוי.pdf" הורד בהצלחה לתיקיית ההורדות')).toBeTruthy();
  });

  it('without printers the print button says so and stays off; start new page clears the memory', async () => {
    settingsTable.set('lastPrintPosition', '12');
    host.answer('get_system_printers', []);
    render(<Screen form="member" target={member(1, 'א', 'ב')} />);
    fireEvent.click(screen.getByText('open'));
    await screen.findByText('לא נמצאו מדפסות');
    const print = screen.getByRole('button', { name: /אין מדפסת/ }) as HTMLButtonElement;
    expect(print.disabled).toBe(true);
    await act(async () => fireEvent.click(screen.getByText('התחל דף חדש')));
    expect(settingsTable.get('lastPrintPosition')).toBe('0');
    expect(document.querySelectorAll('.position-cell.used')).toHaveLength(0);
    fireEvent.click(screen.getByText('ביטול'));
    expect(settingsTable.get('lastPrintPosition')).toBe('0');
  });
});
