// Creating members and mitzvot against the real SQL plugin and the vendor stand-in: codes never
// clash between creations running together, a clash never replaces a row, an import retry
// creates only what is missing, and a mitzva's purchases go with it.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { AppHost, PageModules } from '../support/app-host';
import { sqlStdioMissing } from '../support/sql-host';
import type { VendorStandIn } from '../support/vendor-stand-in';
import { mountSync, signIn, useSyncWorld } from '../sync/sync-fixtures';

const settings = vi.hoisted(() => ({ apiBaseUrl: '' }));
vi.mock('../../../web/config/build-settings', () => ({ buildSettings: settings }));

type Creation = typeof import('../../../web/members/creation-turn');
type ImportRun = typeof import('../../../web/members/excel/import-run');

describe.skipIf(sqlStdioMissing)('creating members and mitzvot', { timeout: 30_000 }, () => {
  let service: VendorStandIn;
  let host: AppHost;
  let page: PageModules;
  let creation: Creation;
  let importRun: ImportRun;

  const world = useSyncWorld(settings);
  beforeEach(async () => {
    ({ service, host, page } = world);
    const userId = await signIn(page, world.office);
    expect(await mountSync(page, userId).syncFromCloud()).toBe(true);
    creation = await import('../../../web/members/creation-turn');
    importRun = await import('../../../web/members/excel/import-run');
  });

  const codesOf = async (table: string) =>
    (await host.sql.select(`SELECT code FROM ${table} WHERE code GLOB '[0-9]*' ORDER BY id`)).map((r) => r.code);
  const membersNamed = async (lastName: string) =>
    host.sql.select('SELECT first_name, code FROM members WHERE last_name = $1 ORDER BY id', [lastName]);

  it('creations started together each take their own next code', async () => {
    const before = await codesOf('members');
    await Promise.all(
      ['א', 'ב', 'ג'].map((first) => creation.createMemberInTurn({ firstName: first, lastName: 'בו-זמני' })),
    );
    const made = await membersNamed('בו-זמני');
    expect(made).toHaveLength(3);
    expect(new Set(made.map((m) => m.code)).size).toBe(3);
    for (const { code } of made) expect(before).not.toContain(code);

    await Promise.all(
      ['x', 'y'].map((name) =>
        creation.createMitzvaInTurn({ name, price: 0, availableOnHolidays: true, holidaysOnly: false }),
      ),
    );
    const tickets = await codesOf('tickets');
    expect(new Set(tickets).size).toBe(tickets.length);
  });

  it('a created record whose code another local row holds fails and leaves that row in place', async () => {
    // A row only this database has (the service would refuse a code it knows itself).
    await host.sql.exec("INSERT INTO members (code, first_name, last_name) VALUES ('77', 'מקומי', 'בלבד')");
    const [existing] = await host.sql.select("SELECT * FROM members WHERE code = '77'");
    const failure = await page.sync.createMemberSync('חדש', 'מתנגש', null, null, null, '77').catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(page.sync.LocalWriteError);
    expect(await host.sql.select("SELECT * FROM members WHERE code = '77'")).toEqual([existing]);
    expect(await membersNamed('מתנגש')).toEqual([]);
  });

  it('an import that fails at a row reports it, and the retry creates only the rows not yet created', async () => {
    const rows = ['ראשון', 'שני', 'שלישי'].map((firstName) => ({ firstName, lastName: 'ייבוא' }));
    let refused = false;
    const createRow = (row: (typeof rows)[number]) => {
      if (row === rows[1] && !refused) {
        refused = true;
        service.failNext({ path: 'members.php', method: 'POST' });
      }
      return creation.createMemberInTurn(row);
    };
    const progress: number[] = [];
    const first = await importRun.createRowsInOrder(rows, createRow, (done) => progress.push(done));
    expect(first).toMatchObject({ created: 1, remaining: [rows[1], rows[2]], failure: { rowNumber: 2 } });
    expect(progress).toEqual([1]);

    const retry = await importRun.createRowsInOrder(first.remaining, createRow, () => undefined);
    expect(retry).toEqual({ created: 2, remaining: [] });
    expect((await membersNamed('ייבוא')).map((m) => m.first_name)).toEqual(['ראשון', 'שני', 'שלישי']);
  });

  it('a row the service created but the local database refused is not offered again', async () => {
    const { LocalWriteError } = page.sync;
    const rows = ['a', 'b', 'c'];
    const created: string[] = [];
    const result = await importRun.createRowsInOrder(
      rows,
      async (row) => {
        created.push(row);
        if (row === 'b') throw new LocalWriteError({ id: 1 }, new Error('UNIQUE constraint failed: members.code'));
      },
      () => undefined,
    );
    expect(result).toMatchObject({ created: 2, remaining: ['c'], failure: { rowNumber: 2 } });
  });

  it('deleting a mitzva removes its purchases of every week with it', async () => {
    const [sold] = await host.sql.select(
      'SELECT ticket_id, COUNT(*) AS n FROM links GROUP BY ticket_id ORDER BY n DESC LIMIT 1',
    );
    expect(Number(sold.n)).toBeGreaterThan(0);
    await page.sync.deleteTicketSync(Number(sold.ticket_id));
    expect(await host.sql.select('SELECT id FROM links WHERE ticket_id = $1', [sold.ticket_id])).toEqual([]);
    expect(await host.sql.select('SELECT id FROM tickets WHERE id = $1', [sold.ticket_id])).toEqual([]);
  });
});
