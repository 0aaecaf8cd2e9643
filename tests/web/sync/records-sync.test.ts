// Member and mitzva edits: the service first, then its record into the local database.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { AppHost, PageModules } from '../support/app-host';
import { sqlStdioMissing } from '../support/sql-host';
import {
  type StandInAccount,
  type VendorStandIn,
} from '../support/vendor-stand-in';
import { dumpLocal, mountSync, signIn, useSyncWorld } from './sync-fixtures';

const settings = vi.hoisted(() => ({ apiBaseUrl: '' }));
vi.mock('../../../web/config/build-settings', () => ({ buildSettings: settings }));

describe.skipIf(sqlStdioMissing)('member and mitzva edits', { timeout: 30_000 }, () => {
  let service: VendorStandIn;
  let host: AppHost;
  let page: PageModules;
  let office: StandInAccount;

  const member = async (id: unknown) =>
    (await host.sql.select('SELECT * FROM members WHERE id = $1', [id]))[0];
  const ticket = async (id: unknown) =>
    (await host.sql.select('SELECT * FROM tickets WHERE id = $1', [id]))[0];

  const world = useSyncWorld(settings);
  beforeEach(() => {
    ({ service, host, page, office } = world);
  });

  async function signedInWithData(): Promise<void> {
    const userId = await signIn(page, office);
    expect(await mountSync(page, userId).syncFromCloud()).toBe(true);
    service.requests.length = 0;
  }

  it.each<[string, (p: PageModules) => Promise<unknown>, string]>([
    ['createMemberSync', (p) => p.sync.createMemberSync('א', 'ב'), 'לא מחובר - יש להתחבר כדי להוסיף מתפללים'],
    ['updateMemberSync', (p) => p.sync.updateMemberSync(101, 'א', 'ב'), 'לא מחובר - יש להתחבר כדי לעדכן מתפללים'],
    ['deleteMemberSync', (p) => p.sync.deleteMemberSync(101), 'לא מחובר - יש להתחבר כדי למחוק מתפללים'],
    ['createTicketSync', (p) => p.sync.createTicketSync('x'), 'לא מחובר - יש להתחבר כדי להוסיף מצוות'],
    ['updateTicketSync', (p) => p.sync.updateTicketSync(201, 'x'), 'לא מחובר - יש להתחבר כדי לעדכן מצוות'],
    ['deleteTicketSync', (p) => p.sync.deleteTicketSync(201), 'לא מחובר - יש להתחבר כדי למחוק מצוות'],
  ])('%s signed out throws its text without a request or a local change', async (_, run, text) => {
    const before = await dumpLocal(host);
    await expect(run(page)).rejects.toThrow(text);
    expect(service.requests).toEqual([]);
    expect(await dumpLocal(host)).toEqual(before);
  });

  it('a created member is written as the service answered it; empty fields are not sent', async () => {
    await signedInWithData();
    const created = await page.sync.createMemberSync('נתן', 'גולד', '', 'n@example.org', null, 'MBR-40');
    expect(service.requests[0].body).toEqual({
      first_name: 'נתן',
      last_name: 'גולד',
      email: 'n@example.org',
      code: 'MBR-40',
    });
    expect(await member(created.id)).toMatchObject({
      code: 'MBR-40',
      first_name: 'נתן',
      phone: null,
      created_at: created.created_at,
    });
    const updated = await page.sync.updateMemberSync(Number(created.id), 'נתן', 'זהב', '052', null, null, 'email,sms');
    expect(await member(created.id)).toMatchObject({
      last_name: 'זהב',
      phone: '052',
      notification_preferences: 'email,sms',
      updated_at: updated.updated_at,
    });
  });

  it.each<[string, unknown, string]>([
    ['a success without the record', { success: true }, 'שגיאה ביצירת מתפלל'],
    ['a refusal', { success: false, error: 'קוד המתפלל כבר קיים' }, 'קוד המתפלל כבר קיים'],
  ])('%s throws and writes nothing', async (_, body, text) => {
    await signedInWithData();
    const before = await dumpLocal(host);
    service.failNext({ path: 'members.php', status: 200, body });
    await expect(page.sync.createMemberSync('א', 'ב')).rejects.toThrow(text);
    expect(await dumpLocal(host)).toEqual(before);
  });

  it('deleting a member removes its purchases of every week, only once the service accepted', async () => {
    await signedInWithData();
    service.failNext({ path: 'members.php', method: 'DELETE', status: 500 });
    await expect(page.sync.deleteMemberSync(101)).rejects.toThrow('שגיאת שרת (500)');
    expect(await member(101)).toBeDefined();
    await page.sync.deleteMemberSync(101);
    expect(await member(101)).toBeUndefined();
    expect(await host.sql.select('SELECT * FROM links WHERE member_id = 101')).toEqual([]);
    expect(service.state.dataFor(office.email).members.find((m) => m.id === 101)).toBeUndefined();
  });

  it('mitzvot: created with the flags as 1/0, updated and deleted with their purchases', async () => {
    await signedInWithData();
    const created = await page.sync.createTicketSync('שני', 30, '', true, true, 'MTZ-30');
    expect(service.requests[0].body).toEqual({
      name: 'שני',
      price: 30,
      available_on_holidays: 1,
      holidays_only: 1,
      code: 'MTZ-30',
    });
    expect(await ticket(created.id)).toMatchObject({ code: 'MTZ-30', holidays_only: 1 });
    await page.sync.updateTicketSync(Number(created.id), 'שני', 35, 'הערה', false, false);
    expect(await ticket(created.id)).toMatchObject({
      price: 35,
      notes: 'הערה',
      available_on_holidays: 0,
      holidays_only: 0,
    });
    await page.sync.deleteTicketSync(201);
    expect(await ticket(201)).toBeUndefined();
    expect(await host.sql.select('SELECT * FROM links WHERE ticket_id = 201')).toEqual([]);
    expect(service.requests.filter((r) => r.endpoint === 'sync.php')).toEqual([]);
  });
});
