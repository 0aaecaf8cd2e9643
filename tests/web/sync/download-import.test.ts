// Downloads through the hook against the stand-in service and the real SQL plugin: a good
// download replaces the local data as one transaction; any failure changes nothing.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { AppHost, PageModules } from '../support/app-host';
import { sqlStdioMissing } from '../support/sql-host';
import {
  type FailureRule,
  type StandInAccount,
  type VendorStandIn,
} from '../support/vendor-stand-in';
import { dumpLocal, mountSync, signIn, useSyncWorld } from './sync-fixtures';

const settings = vi.hoisted(() => ({ apiBaseUrl: '' }));
vi.mock('../../../web/config/build-settings', () => ({ buildSettings: settings }));

const dataAnswer = (data: unknown): FailureRule => ({
  path: 'sync.php',
  method: 'GET',
  status: 200,
  body: { success: true, data: { serverTime: '2025-02-01T10:00:00.000Z', ...(data as object) } },
});

describe.skipIf(sqlStdioMissing)('download and import', { timeout: 30_000 }, () => {
  let service: VendorStandIn;
  let host: AppHost;
  let page: PageModules;
  let office: StandInAccount;

  const world = useSyncWorld(settings);
  beforeEach(() => {
    ({ service, host, page, office } = world);
  });

  it('replaces members, mitzvot and purchases with the service data and only adds weeks', async () => {
    await host.sql.exec(
      "INSERT INTO members (id, code, first_name, last_name) VALUES (900, 'LOCAL', 'מקומי', 'בלבד')",
      "INSERT INTO weeks (week_number, year, parasha_name_he, shabbat_date) VALUES (2, 2025, 'שם מקומי', '2025-01-11')",
      "INSERT INTO settings (key, value) VALUES ('lastPrintPosition', '5')",
    );
    const userId = await signIn(page, office);
    const sync = mountSync(page, userId);
    expect(await sync.syncFromCloud()).toBe(true);
    expect(sync.state.syncStatus).toBe('success');
    expect(sync.state.lastSyncTime).toEqual(expect.stringMatching(/^\d{4}-\d\d-\d\dT/));

    const local = await dumpLocal(host);
    const cloud = service.state.dataFor(office.email);
    expect(local.members.map((m) => [m.id, m.code])).toEqual(cloud.members.map((m) => [m.id, m.code]));
    expect(local.tickets).toHaveLength(cloud.tickets.length);
    expect(local.links.map((l) => l.id)).toEqual(cloud.links.map((l) => l.id));
    // the local week 2/2025 keeps its own name; the other two are added
    expect(local.weeks.map((w) => [w.week_number, w.parasha_name_he])).toEqual([
      [2, 'שם מקומי'],
      [1, 'ויגש'],
      [3, 'שמות'],
    ]);
    expect(local.settings).toEqual(
      expect.arrayContaining([
        { key: 'lastPrintPosition', value: '5' },
        { key: 'cloud_data_account', value: userId },
      ]),
    );
  });

  it('fills in the defaults of missing flags, prices and states', async () => {
    const userId = await signIn(page, office);
    service.failNext(
      dataAnswer({
        members: [{ id: 7, code: 'M7', first_name: 'א', last_name: 'ב' }],
        tickets: [
          { id: 3, code: 'T3', name: 'שלישי', available_on_holidays: null },
          { id: 4, code: 'T4', name: 'רביעי', available_on_holidays: 0, holidays_only: 1 },
        ],
        links: [
          { id: 50, member_id: 7, ticket_id: 3, week_number: 5, year: 2025, bid_price: null, payment_status: '' },
          { id: 51, member_id: 7, ticket_id: 4, week_number: 5, year: 2025, bid_price: 18, payment_status: 'paid' },
        ],
      }),
    );
    expect(await mountSync(page, userId).syncFromCloud()).toBe(true);
    const local = await dumpLocal(host);
    expect(local.tickets.map((t) => [t.code, t.available_on_holidays, t.holidays_only])).toEqual([
      ['T3', 1, 0],
      ['T4', 0, 1],
    ]);
    expect(local.links.map((l) => [l.id, l.bid_price, l.payment_status])).toEqual([
      [50, 0, 'unpaid'],
      [51, 18, 'paid'],
    ]);
    // a missing timestamp stays missing: the column default does not apply
    expect(local.members[0].created_at).toBeNull();
  });

  it('an empty data set leaves no members, mitzvot or purchases and keeps weeks and settings', async () => {
    const userId = await signIn(page, office);
    const sync = mountSync(page, userId);
    await sync.syncFromCloud();
    service.failNext(dataAnswer({}));
    expect(await sync.syncFromCloud()).toBe(true);
    const local = await dumpLocal(host);
    expect([local.members, local.tickets, local.links]).toEqual([[], [], []]);
    expect(local.weeks).toHaveLength(3);
  });

  it('a refused row halfway through leaves every local table as it was', async () => {
    const userId = await signIn(page, office);
    const sync = mountSync(page, userId);
    await sync.syncFromCloud();
    const before = await dumpLocal(host);
    service.failNext(
      dataAnswer({
        members: [{ id: 1, code: 'NEW', first_name: 'חדש', last_name: 'חדש' }],
        tickets: [{ id: 1, code: 'T1', name: 'x' }],
        weeks: [{ week_number: 40, year: 2030 }],
        // its member is not in the data set: the database refuses the reference
        links: [{ id: 1, member_id: 999, ticket_id: 1, week_number: 40, year: 2030 }],
      }),
    );
    expect(await sync.syncFromCloud()).toBe(false);
    expect(sync.state.syncStatus).toBe('error');
    expect(sync.state.lastSyncError).toMatch(/FOREIGN KEY constraint failed/);
    expect(await dumpLocal(host)).toEqual(before);
  });

  it.each<[string, FailureRule, string]>([
    ['a server error', { status: 500 }, 'Injected failure'],
    ['a refusal without text', { status: 200, body: { success: false } }, 'שגיאה בהורדת נתונים'],
    ['a success without data', { status: 200, body: { success: true } }, 'שגיאה בהורדת נתונים'],
    ['cut-off JSON', { mode: 'malformed-json' }, 'שגיאת תקשורת'],
    ['an expired token', { status: 401, body: { success: false, error: 'לא מורשה' } }, 'לא מורשה'],
  ])('a download answered with %s changes nothing and answers false', async (_, rule, error) => {
    const userId = await signIn(page, office);
    const sync = mountSync(page, userId);
    await sync.syncFromCloud();
    await host.sql.exec("INSERT INTO links (member_id, ticket_id, week_number, year) VALUES (101, 201, 9, 2025)");
    const before = await dumpLocal(host);
    service.failNext({ path: 'sync.php', method: 'GET', ...rule });
    expect(await sync.syncFromCloud()).toBe(false);
    expect(sync.state).toMatchObject({ syncStatus: 'error', lastSyncError: error });
    expect(await dumpLocal(host)).toEqual(before);
  });

  it('a second download while one runs answers false at once; signed out answers false', async () => {
    expect(await mountSync(page).syncFromCloud()).toBe(false);
    const userId = await signIn(page, office);
    const sync = mountSync(page, userId);
    service.failNext({ path: 'sync.php', method: 'GET', mode: 'delay', delayMs: 150 });
    const first = sync.syncFromCloud();
    expect(await sync.syncFromCloud()).toBe(false);
    expect(await first).toBe(true);
    expect(service.requests.filter((r) => r.endpoint === 'sync.php')).toHaveLength(1);
  });
});
