// The label printing screen: the memory it reads and leaves, moving labels, the print hand-over
// and the download.
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../../../web/frame/ToastContext';
import { removeMockHost } from '../support/mock-host';
import { PDF_BYTES, printingHost, quietConsole, settingsTable } from './printing-fixtures';

vi.mock('../../../web/data/settings', async () => {
  const { settingsTable: table } = await import('./printing-fixtures');
  return {
    getSetting: async (key: string) => table.get(key) || null,
    setSetting: async (key: string, value: string) => void table.set(key, value),
  };
});
vi.mock('../../../web/data/members', async () => {
  const f = await import('./printing-fixtures');
  return { getMembers: async () => [f.member(1, 'אבי', 'אבן'), f.member(2, 'בני', 'ברק'), f.member(3, 'גיל', 'גל')] };
});
vi.mock('../../../web/data/tickets', async () => {
  const f = await import('./printing-fixtures');
  return { getTickets: async () => [f.mitzva(10, 'מפטיר')] };
});
const pdfRequests = vi.hoisted(() => ({ calls: [] as unknown[][] }));
vi.mock('../../../web/printing/label-pdf', async (original) => ({
  ...(await original<object>()),
  generateLabelsPdf: async (...args: unknown[]) => {
    pdfRequests.calls.push(args);
    return new Blob([PDF_BYTES], { type: 'application/pdf' });
  },
}));

const { PrintLabelsPage } = await import('../../../web/printing/PrintLabelsPage');
const { resetLabelListCache } = await import('../../../web/printing/use-label-lists');
const { resetPrinterCache } = await import('../../../web/printing/use-printer-choice');

type OnPrint = (...args: unknown[]) => unknown;

async function mount(onPrint: OnPrint = () => Promise.resolve(true)) {
  render(
    <ToastProvider>
      <PrintLabelsPage onPrint={onPrint} />
    </ToastProvider>,
  );
  await screen.findByText('הדפסת מדבקות QR');
  await screen.findByText('A');
}

const footerRange = () => document.querySelector('.print-footer-range')?.textContent;
const cell = (n: number) => document.querySelector(`[data-cell="${n}"]`)!;

describe('PrintLabelsPage', { timeout: 15000 }, () => {
  beforeEach(() => {
    settingsTable.clear();
    localStorage.clear();
    pdfRequests.calls.length = 0;
    resetLabelListCache();
    resetPrinterCache();
    printingHost();
    quietConsole();
  });
  afterEach(() => removeMockHost());

  it('rewrites a full or overfull memory to a fresh sheet and starts after a partial one', async () => {
    for (const [stored, written, start] of [
      ['40', '0', 1],
      ['32', '0', 1],
      ['12', '12', 13],
    ] as const) {
      settingsTable.set('lastPrintPosition', stored);
      const view = render(
        <ToastProvider>
          <PrintLabelsPage onPrint={() => {}} />
        </ToastProvider>,
      );
      await waitFor(() => expect(footerRange()).toBe(`מתא ${start} עד ${start - 1}`));
      expect(settingsTable.get('lastPrintPosition')).toBe(written);
      expect(document.querySelectorAll('.labels-cell.used')).toHaveLength(start - 1);
      expect(screen.queryByText(`המשך מתא ${start}`) !== null).toBe(start > 1);
      view.unmount();
    }
  });

  it('a job that runs onto a second sheet leaves that sheet\'s used cells, once it was accepted', async () => {
    settingsTable.set('lastPrintPosition', '30');
    let accept: (ok: boolean) => void = () => {};
    const onPrint = vi.fn(() => new Promise<boolean>((resolve) => (accept = resolve)));
    await mount(onPrint);
    fireEvent.click(screen.getByText('בחר הכל'));
    expect(document.querySelectorAll('.labels-sheet')).toHaveLength(2);
    expect(screen.getByText('עמוד 2 מתוך 2')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: /^הדפס$/ }));
    expect(onPrint).toHaveBeenCalledWith(
      [
        { id: 1, name: 'אבי אבן', code: 'MBR-1', serialNumber: 1, isMitzva: false },
        { id: 2, name: 'בני ברק', code: 'MBR-2', serialNumber: 2, isMitzva: false },
        { id: 3, name: 'גיל גל', code: 'MBR-3', serialNumber: 3, isMitzva: false },
      ],
      31,
      'A',
      {},
    );
    expect(settingsTable.get('lastPrintPosition')).toBe('30');
    await act(async () => accept(true));
    expect(settingsTable.get('lastPrintPosition')).toBe('1');
    expect(footerRange()).toBe('מתא 2 עד 4');

    // A job that did not get to a printer takes no cells.
    onPrint.mockImplementation(() => Promise.resolve(false));
    fireEvent.click(screen.getByRole('button', { name: /^הדפס$/ }));
    await act(async () => {});
    expect(settingsTable.get('lastPrintPosition')).toBe('1');
  });

  it('moves a label to a free cell only; a new choice drops the moves', async () => {
    const onPrint = vi.fn(() => Promise.resolve(true));
    await mount(onPrint);
    fireEvent.click(screen.getByText('בחר הכל'));
    fireEvent.click(cell(1)); // pick up item 0
    expect(cell(1).className).toContain('picked');
    fireEvent.click(cell(2)); // occupied: nothing moves
    expect(cell(1).className).not.toContain('picked');
    fireEvent.click(cell(1));
    fireEvent.click(cell(20));
    expect(cell(20).getAttribute('title')).toBe('אבי אבן - לחץ להזיז');
    expect(cell(1).getAttribute('title')).toBe('תא 1');
    fireEvent.click(screen.getByRole('button', { name: /^הדפס$/ }));
    expect(onPrint).toHaveBeenLastCalledWith(expect.any(Array), 1, 'A', { 0: 20 });
    await waitFor(() => expect(settingsTable.get('lastPrintPosition')).toBe('20'));

    fireEvent.click(cell(21));
    fireEvent.click(cell(30));
    fireEvent.click(document.querySelector('.print-choice-row')!); // untick and tick again
    fireEvent.click(document.querySelector('.print-choice-row')!);
    expect(onPrint).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole('button', { name: /^הדפס$/ }));
    expect(onPrint).toHaveBeenLastCalledWith(expect.any(Array), 21, 'A', {});
  });

  it('printer mode counts the choices of the other modes and downloads them as one combined sheet', async () => {
    await mount();
    fireEvent.click(screen.getByText('אבי אבן'));
    fireEvent.click(screen.getByText('בני ברק'));
    fireEvent.click(screen.getByText('מצוות'));
    fireEvent.click(screen.getByText('מפטיר'));
    fireEvent.click(screen.getByText('הגדרות מדפסת'));
    expect(document.querySelector('.print-footer-count')?.textContent).toBe('3');
    fireEvent.click(screen.getByText('B'));
    expect(localStorage.getItem('selectedPrinter')).toBe('B');

    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
    URL.createObjectURL = vi.fn(() => 'blob:labels');
    URL.revokeObjectURL = vi.fn();
    fireEvent.click(screen.getByText('הורד כ-PDF'));
    await waitFor(() => expect(settingsTable.get('lastPrintPosition')).toBe('3'));
    expect(pdfRequests.calls[0]?.[2]).toBe('combined');
    const name = (click.mock.contexts[0] as HTMLAnchorElement).download;
    expect(name).toBe(`משולב-${new Date().toISOString().slice(0, 10)}.pdf`);
  });
});
