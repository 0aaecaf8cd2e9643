// The archive screen over a stubbed data layer: what it shows, what its buttons report, and
// which load may change it.
import { act, fireEvent, render, renderHook, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TicketWithPurchaser, Week } from '../../../web/data/types';

const data = vi.hoisted(() => ({ getWeeksWithLinks: vi.fn(), getTicketsWithPurchasers: vi.fn() }));
vi.mock('../../../web/data', () => data);

const { ArchivePage } = await import('../../../web/calendar/ArchivePage');
const { useArchiveYear } = await import('../../../web/calendar/archive/use-archive-year');

const week = (id: number, week_number: number, year: number, parasha_name_he: string, shabbat_date: string) =>
  ({ id, week_number, year, parasha_name_he, parasha_name_en: null, parasha_ref: null, shabbat_date, created_at: '' }) as Week;

const sale = (name: string, purchaser_id: number, purchaser_name: string, bid_price: number, payment_status: string) =>
  ({ id: purchaser_id * 10, name, purchaser_id, purchaser_name, purchaser_phone: '050', purchaser_email: 'a@example.test', bid_price, link_id: purchaser_id * 100 + bid_price, payment_status }) as TicketWithPurchaser;

const VAYECHI = week(1, 2, 2025, 'ויחי', '2025-01-11');
const VAYIGASH = week(2, 1, 2025, 'ויגש', '2025-01-04');
const OLD = week(3, 40, 2019, 'נח', '2019-10-05');
const SALES: Record<string, TicketWithPurchaser[]> = {
  '2/2025': [sale('מפטיר', 7, 'אבי כהן', 250, 'unpaid'), sale('שלישי', 8, 'דן לוי', 100, 'paid')],
  '1/2025': [sale('הגבהה', 8, 'דן לוי', 120, 'paid')],
  '40/2019': [sale('גלילה', 9, 'נועה זר', 80, 'paid')],
};

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

describe('archive screen', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 5, 1));
    data.getWeeksWithLinks.mockResolvedValue([VAYECHI, VAYIGASH, OLD]);
    data.getTicketsWithPurchasers.mockImplementation(async (n: number, y: number) => SALES[`${n}/${y}`] ?? []);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it("shows a year's weeks; a card's buttons name that card's week", async () => {
    const onSendReminder = vi.fn();
    const onEditPurchase = vi.fn();
    render(<ArchivePage onSendReminder={onSendReminder} onEditPurchase={onEditPurchase} />);
    expect(screen.getByText('טוען ארכיון...')).toBeTruthy();
    await screen.findByText('אין נתונים לשנה זו');
    const select = screen.getByRole('combobox') as HTMLSelectElement;
    expect([...select.options].map((o) => [o.value, o.text])).toEqual([
      ['2026', 'תשפ"ו (2025-2026)'],
      ['2025', 'תשפ"ה (2024-2025)'],
      ['2024', 'תשפ"ד (2023-2024)'],
      ['2019', 'תשע"ט (2018-2019)'],
    ]);
    expect(screen.getByText('סיכום שנתי - תשפ"ו')).toBeTruthy();

    fireEvent.change(select, { target: { value: '2025' } });
    await screen.findByText('פרשת ויחי');
    const cards = [...document.querySelectorAll('.archive-card')] as HTMLElement[];
    expect(cards.map((c) => c.querySelector('h3')?.textContent)).toEqual(['פרשת ויחי', 'פרשת ויגש']);
    // The week with a buyer who owes is open; the fully paid one is closed.
    expect(cards.map((c) => c.classList.contains('archive-card--open'))).toEqual([true, false]);
    expect(within(cards[0]).getByText('₪350')).toBeTruthy();
    expect(within(cards[0]).getByText('29%')).toBeTruthy();
    expect(within(cards[0]).getByText('2 מתפללים • 2 מצוות')).toBeTruthy();

    fireEvent.click(within(cards[0]).getByTitle('שלח תזכורת'));
    expect(onSendReminder).toHaveBeenCalledWith(7, { week_number: 2, year: 2025 });
    fireEvent.click(within(cards[0]).getAllByTitle('ערוך')[1]);
    expect(onEditPurchase).toHaveBeenCalledWith(8, { week_number: 2, year: 2025 });

    fireEvent.click(cards[1].querySelector('.archive-card__header')!);
    expect(within(cards[1]).getByText('כל התשלומים התקבלו בשבוע זה')).toBeTruthy();
    expect(cards[0].classList.contains('archive-card--open')).toBe(false);
  });

  it("opens one reminder for all of the year's owing buyers", async () => {
    const onSendReminder = vi.fn();
    render(<ArchivePage onSendReminder={onSendReminder} />);
    await screen.findByText('אין נתונים לשנה זו');
    fireEvent.change(screen.getByRole('combobox'), { target: { value: '2025' } });
    await screen.findByText('פרשת ויחי');
    fireEvent.click(screen.getByTitle('שלח תזכורת לכולם'));
    expect(document.querySelector('.reminder-modal')).toBeTruthy();
    expect(onSendReminder).not.toHaveBeenCalled();
  });

  it('keeps the weeks shown when a load fails', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    render(<ArchivePage onSendReminder={vi.fn()} />);
    await screen.findByText('אין נתונים לשנה זו');
    fireEvent.change(screen.getByRole('combobox'), { target: { value: '2025' } });
    await screen.findByText('פרשת ויחי');
    data.getTicketsWithPurchasers.mockRejectedValueOnce('database is locked');
    fireEvent.change(screen.getByRole('combobox'), { target: { value: '2019' } });
    await waitFor(() => expect(logged).toHaveBeenCalledWith('Error loading weeks:', 'database is locked'));
    expect(await screen.findByText('פרשת ויחי')).toBeTruthy();
  });

  it('lets only the latest load change the screen when the year changes twice quickly', async () => {
    const { result } = renderHook(() => useArchiveYear());
    await waitFor(() => expect(result.current.loading).toBe(false));
    const slow = deferred<TicketWithPurchaser[]>();
    data.getTicketsWithPurchasers.mockImplementation(async (n: number, y: number) =>
      y === 2025 ? slow.promise : (SALES[`${n}/${y}`] ?? []),
    );
    act(() => result.current.chooseYear(2025));
    await waitFor(() => expect(data.getTicketsWithPurchasers).toHaveBeenCalledWith(2, 2025));
    act(() => result.current.chooseYear(2019));
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.weeks.map((w) => w.parasha_name_he)).toEqual(['נח']);
    await act(async () => slow.resolve(SALES['2/2025']));
    expect(result.current.weeks.map((w) => w.parasha_name_he)).toEqual(['נח']);
    expect(result.current.shownYear).toBe(2019);
    expect(result.current.openTitle).toBe('נח');
  });
});
