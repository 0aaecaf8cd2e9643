// Sending the cart's summary when the dashboard's member list lacks the member (it failed to load
// or is still loading): the member is read afresh and the summary sent, or the send fails; it is
// never reported sent without a send.
import { renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Week } from '../../../web/data/types';
import { initTranslations } from '../../../web/frame/i18n';
import { SqlHost, sqlStdioMissing } from '../support/sql-host';

const sent = vi.hoisted(() => [] as { to: string; name: string; message: string }[]);
vi.mock('../../../web/email/email-service', () => ({
  sendTemplatedEmail: async (to: string, name: string, message: string) => {
    sent.push({ to, name, message });
    return { success: true };
  },
}));

describe.skipIf(sqlStdioMissing)('sending a summary for a member the list lacks', () => {
  let host: SqlHost;
  beforeEach(() => {
    initTranslations();
    host = SqlHost.start();
    host.install();
    sent.length = 0;
  });
  afterEach(() => host.stop());

  async function savePurchaseWithEmptyList() {
    vi.resetModules();
    const data = await import('../../../web/data');
    await data.initDatabase();
    await host.exec(
      `INSERT INTO members (id, code, first_name, last_name, email) VALUES
         (1, 'MBR-1', 'Avi', 'Cohen', 'avi@example.test'), (2, 'MBR-2', 'Dan', 'Levi', NULL)`,
    );
    const { useDashboardActions } = await import('../../../web/dashboard/use-dashboard-actions');
    const { ToastProvider } = await import('../../../web/frame/ToastContext');
    const week = { id: 1, week_number: 12, year: 2026 } as Week;
    const { result } = renderHook(
      () =>
        useDashboardActions({
          week,
          buyers: [],
          tickets: [],
          members: [],
          accountUser: null,
          loadMembers: () => undefined,
          loadWeekData: async () => undefined,
          reloadBuyers: async () => undefined,
          showDashboardMessage: () => undefined,
        }),
      { wrapper: ({ children }: { children: ReactNode }) => <ToastProvider>{children}</ToastProvider> },
    );
    return result.current.savePurchase;
  }

  it.each([
    { memberId: 1, outcome: 'sent', to: 'avi@example.test' },
    { memberId: 2, outcome: 'למתפלל אין כתובת מייל' },
    { memberId: 99, outcome: 'שגיאה בשליחת המייל' },
  ])('member $memberId: $outcome', async ({ memberId, outcome, to }) => {
    const savePurchase = await savePurchaseWithEmptyList();
    const sending = savePurchase(memberId, [], true, 'the summary', 'subject');
    if (outcome === 'sent') {
      await sending;
      expect(sent).toEqual([{ to, name: 'Avi Cohen', message: 'the summary' }]);
    } else {
      await expect(sending).rejects.toThrow(outcome);
      expect(sent).toEqual([]);
    }
  });
});
