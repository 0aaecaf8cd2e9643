// The dashboard against the real SQL plugin: the paid toggle, purchase edits from the archive's
// request, the cart's close and the order of purchases made in the same second.
import { configure, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Week } from '../../../web/data/types';
import { initTranslations } from '../../../web/frame/i18n';
import { AppHost } from '../support/app-host';
import { sqlStdioMissing } from '../support/sql-host';

// The archive's screen asks for an edit by member id; this one offers a button per member.
vi.mock('../../../web/calendar/ArchivePage', () => ({
  ArchivePage: ({ onEditPurchase }: { onEditPurchase: (id: number) => void }) => (
    <div>
      {[1, 2].map((id) => (
        <button key={id} type="button" onClick={() => onEditPurchase(id)}>{`edit ${id}`}</button>
      ))}
    </div>
  ),
}));

// Each step waits for the real plugin process, which may be slow on a loaded machine.
configure({ asyncUtilTimeout: 15_000 });

const WEEK = 12;
const YEAR = 2026;

describe.skipIf(sqlStdioMissing)('dashboard against the database', { timeout: 60_000 }, () => {
  let host: AppHost;
  const links = () =>
    host.sql.select<{ id: number; member_id: number; bid_price: number; payment_status: string }>(
      'SELECT id, member_id, bid_price, payment_status FROM links ORDER BY id',
    );

  async function showDashboard() {
    vi.resetModules();
    const data = await import('../../../web/data');
    await data.initDatabase();
    await host.sql.exec(
      `INSERT INTO members (id, code, first_name, last_name, phone, email) VALUES
         (1, '1', 'Avi', 'Cohen', '050-1234567', NULL), (2, '2', 'Dan', 'Levi', NULL, 'dan@example.test')`,
      `INSERT INTO tickets (id, code, name, price) VALUES (1, '1', 'Maftir', 36), (2, '2', 'Shlishi', 18)`,
      `INSERT INTO weeks (week_number, year, parasha_name_he, shabbat_date) VALUES (${WEEK}, ${YEAR}, 'ויחי', '2026-01-03')`,
      `INSERT INTO links (id, member_id, ticket_id, week_number, year, bid_price, payment_status, linked_at) VALUES
         (1, 1, 1, ${WEEK}, ${YEAR}, 120, 'paid', '2026-01-01 10:00:00'),
         (2, 1, 2, ${WEEK}, ${YEAR}, 18, 'unpaid', '2026-01-01 10:00:00'),
         (3, 2, 1, ${WEEK}, ${YEAR}, 50, 'unpaid', '2026-01-01 10:00:00'),
         (4, 2, 2, ${WEEK - 1}, ${YEAR}, 5, 'unpaid', '2026-01-01 10:00:00')`,
    );
    const [week] = await host.sql.select<Week>('SELECT * FROM weeks WHERE week_number = $1', [WEEK]);
    const { Dashboard } = await import('../../../web/dashboard/Dashboard');
    const { ToastProvider } = await import('../../../web/frame/ToastContext');
    const onWeekChange = vi.fn();
    render(
      <ToastProvider>
        <Dashboard initialWeek={week} onWeekChange={onWeekChange} />
      </ToastProvider>,
    );
    await screen.findByText('2 מתפללים • 3 מצוות • ₪188');
    expect(onWeekChange).toHaveBeenCalledWith(week);
  }

  beforeEach(async () => {
    initTranslations();
    host = AppHost.start();
    await showDashboard();
  }, 60_000);
  afterEach(() => host.stop());

  it('lists the week in purchase order and marks the buyer paid, then unpaid, as a whole', async () => {
    const rows = screen.getAllByRole('row').slice(1);
    expect(rows.map((row) => row.textContent)).toEqual([
      expect.stringContaining('Maftir₪120שולם'),
      'Shlishi₪18ממתין',
      expect.stringContaining('Maftir₪50ממתין'),
    ]);
    fireEvent.click(screen.getAllByTitle('סמן כשולם')[0]);
    await screen.findByTitle('סמן כלא שולם');
    expect((await links()).map((l) => l.payment_status)).toEqual(['paid', 'paid', 'unpaid', 'unpaid']);
    fireEvent.click(screen.getByTitle('סמן כלא שולם'));
    await waitFor(() => expect(screen.getAllByTitle('סמן כשולם')).toHaveLength(2));
    expect((await links()).map((l) => l.payment_status)).toEqual(['unpaid', 'unpaid', 'unpaid', 'unpaid']);
  });

  it('saves a new price and buyer together or not at all', async () => {
    fireEvent.click(screen.getByText('ארכיון'));
    fireEvent.click(screen.getByText('edit 1'));
    const dialog = await screen.findByRole('dialog');
    expect(within(dialog).getByText('Maftir')).toBeTruthy();
    const price = within(dialog).getByLabelText('מחיר:') as HTMLInputElement;
    const buyer = within(dialog).getByLabelText('מתפלל:') as HTMLSelectElement;
    expect(price.value).toBe('120');
    await within(dialog).findByText('Dan Levi');
    expect(buyer.value).toBe('1');

    // Dan holds Maftir this week already: the move is refused and the price stays as it was.
    fireEvent.change(price, { target: { value: '150' } });
    fireEvent.change(buyer, { target: { value: '2' } });
    fireEvent.click(within(dialog).getByText('שמור'));
    await screen.findByText('שגיאה בעדכון הרכישה');
    expect(screen.getByRole('dialog')).toBe(dialog);
    expect((await links())[0]).toMatchObject({ member_id: 1, bid_price: 120 });

    await host.sql.exec('DELETE FROM links WHERE id = 3');
    fireEvent.click(within(dialog).getByText('שמור'));
    await screen.findByText('הרכישה עודכנה בהצלחה');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect((await links())[0]).toMatchObject({ member_id: 2, bid_price: 150 });

    // An unreadable price saves 0; cancel writes nothing.
    fireEvent.click(screen.getByText('edit 2'));
    const again = await screen.findByRole('dialog');
    fireEvent.change(within(again).getByLabelText('מחיר:'), { target: { value: 'abc' } });
    fireEvent.click(within(again).getByText('שמור'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect((await links())[0]).toMatchObject({ member_id: 2, bid_price: 0 });
    fireEvent.click(screen.getByText('edit 2'));
    fireEvent.change(within(await screen.findByRole('dialog')).getByLabelText('מחיר:'), { target: { value: '9' } });
    fireEvent.click(screen.getByText('ביטול'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect((await links())[0]).toMatchObject({ bid_price: 0 });
  });

  it('reloads the week when the cart closes', async () => {
    fireEvent.click(screen.getByText('התחל סריקה'));
    await host.sql.exec(
      `INSERT INTO links (member_id, ticket_id, week_number, year, bid_price) VALUES (2, 2, ${WEEK}, ${YEAR}, 40)`,
    );
    fireEvent.click(await screen.findByLabelText('סגור'));
    await screen.findByText('2 מתפללים • 4 מצוות • ₪228');
  });

  it('reads the members and the mitzvot afresh when the cart opens', async () => {
    const badge = (tab: string) => Number(screen.getByText(tab).closest('button')?.querySelector('.nav-tab-badge')?.textContent);
    const mitzvot = badge('מצוות');
    // Added in another tab since the dashboard loaded.
    await host.sql.exec("INSERT INTO tickets (code, name, price) VALUES ('99', 'מצווה חדשה', 10)");
    fireEvent.click(screen.getByText('התחל סריקה'));
    await waitFor(() => expect(badge('מצוות')).toBe(mitzvot + 1));
  });
});
