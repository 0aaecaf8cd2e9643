// Uploads after local changes, against the stand-in service and the real SQL plugin: one at a
// time with the latest data, kept pending across a restart when they fail, and never under an
// account other than the one the local data came from.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { freshPage, type AppHost, type PageModules } from '../support/app-host';
import { sqlStdioMissing } from '../support/sql-host';
import {
  type RecordedRequest,
  type StandInAccount,
  type VendorStandIn,
} from '../support/vendor-stand-in';
import { dumpLocal, mountSync, OTHER, signIn, useSyncWorld } from './sync-fixtures';

const settings = vi.hoisted(() => ({ apiBaseUrl: '' }));
vi.mock('../../../web/config/build-settings', () => ({ buildSettings: settings }));

type Row = Record<string, unknown>;
const WAIT = { timeout: 10_000 };
const isUpload = (r: RecordedRequest) => r.endpoint === 'sync.php' && r.method === 'POST';
const syncLine = (r: RecordedRequest) => `${r.method} ${r.endpoint}`;

describe.skipIf(sqlStdioMissing)('uploads', { timeout: 30_000 }, () => {
  let service: VendorStandIn;
  let host: AppHost;
  let page: PageModules;
  let office: StandInAccount;
  let userId: string;

  const uploads = () => service.requests.filter(isUpload);
  const cloudLinks = (email = office.email) => service.state.dataFor(email).links;
  const localLinks = () => host.sql.select<Row>('SELECT * FROM links ORDER BY id');
  const allAnswered = () => service.requests.every((r) => r.answeredAt !== null);

  /** Signs the office in and downloads its data; the stand-in's record starts empty after. */
  async function startSignedIn(account: StandInAccount = office): Promise<void> {
    userId = await signIn(page, account);
    expect(await mountSync(page, userId).syncFromCloud()).toBe(true);
    service.requests.length = 0;
  }

  const world = useSyncWorld(settings, (office) => [office, OTHER]);
  beforeEach(() => {
    ({ service, host, page, office } = world);
  });

  it('uploads never overlap, waiting requests share one upload, and the last one holds every change', async () => {
    await startSignedIn();
    service.failNext({ path: 'sync.php', method: 'POST', mode: 'delay', delayMs: 120, times: 10 });
    const sync = page.sync;
    const first = await sync.addLinkSync(101, 207, 30, 2025, 500);
    const second = await sync.addLinkSync(102, 207, 30, 2025, 520);
    await sync.deleteLinkSync(1001);
    await sync.reassignLinkSync(second, 103);
    await sync.updateLinkPaymentStatusSync(first, 'paid');
    await vi.waitFor(() => expect(allAnswered()).toBe(true), WAIT);

    const sent = uploads();
    // the first started at once; everything after it waited for it and went up together
    expect(sent).toHaveLength(2);
    expect(sent[1].receivedAt).toBeGreaterThanOrEqual(sent[0].answeredAt ?? Infinity);
    const last = sent[1].body as { links: Row[] };
    expect(last.links).toHaveLength((await localLinks()).length);
    expect(last.links).toEqual(
      expect.arrayContaining([
        expect.objectContaining({ member_code: 'MBR-1', ticket_code: 'MTZ-7', payment_status: 'paid', bid_price: 500 }),
        expect.objectContaining({ member_code: 'MBR-3', ticket_code: 'MTZ-7', bid_price: 520 }),
      ]),
    );
    expect(cloudLinks()).toHaveLength(10);
    expect(cloudLinks().find((l) => l.id === 1001)).toBeUndefined();
    expect(await host.sql.select("SELECT * FROM settings WHERE key = 'cloud_upload_pending'")).toEqual([]);
  });

  it('the snapshot carries codes, not ids, and a missing state as "unpaid"', async () => {
    await startSignedIn();
    await host.sql.exec('UPDATE links SET payment_status = NULL WHERE id = 1001');
    await page.sync.updateLinkBidPriceSync(1001, 190);
    const body = uploads()[0].body as Record<string, Row[]>;
    expect(Object.keys(body)).toEqual(['members', 'tickets', 'links', 'weeks']);
    expect(Object.keys(body.links[0])).toEqual([
      'member_code', 'ticket_code', 'week_number', 'year', 'bid_price', 'linked_at', 'payment_status', 'reminder_sent_at',
    ]);
    expect(body.links[0]).toMatchObject({ member_code: 'MBR-1', ticket_code: 'MTZ-1', bid_price: 190, payment_status: 'unpaid' });
    expect(Object.keys(body.members[0])).not.toContain('id');
    expect(Object.keys(body.weeks[0])).not.toContain('created_at');
  });

  it('a reminder mark is uploaded', async () => {
    await startSignedIn();
    await page.sync.markReminderSentSync(1004);
    await vi.waitFor(() => expect(uploads()).toHaveLength(1), WAIT);
    await vi.waitFor(() => expect(allAnswered()).toBe(true), WAIT);
    expect(cloudLinks().find((l) => l.id === 1004)?.reminder_sent_at).toEqual(expect.any(String));
  });

  it('a refused local write uploads nothing; signed out, a purchase is written locally and goes up at the next sign-in', async () => {
    await startSignedIn();
    await expect(page.sync.addLinkSync(101, 201, 1, 2025)).rejects.toMatch(/UNIQUE constraint failed/);
    await page.api.apiLogout();
    const id = await page.sync.addLinkSync(101, 202, 1, 2025, 40);
    expect(id).toBeGreaterThan(0);
    await page.sync.updateLinkPaymentStatusSync(id, 'paid');
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(service.requests.filter((r) => r.endpoint === 'sync.php')).toEqual([]);

    // The sale is marked as not uploaded, so the same account's next download does not drop it.
    userId = await signIn(page, office);
    expect(await mountSync(page, userId).syncFromCloud()).toBe(true);
    expect(service.requests.filter((r) => r.endpoint === 'sync.php').map(syncLine)).toEqual(['POST sync.php', 'GET sync.php']);
    const sale = { week_number: 1, year: 2025, bid_price: 40, payment_status: 'paid' };
    expect(cloudLinks()).toEqual(expect.arrayContaining([expect.objectContaining(sale)]));
    expect(await localLinks()).toEqual(expect.arrayContaining([expect.objectContaining({ member_id: 101, ticket_id: 202, ...sale })]));
  });

  it('a failed upload stays pending across a restart and goes up before the next download', async () => {
    await startSignedIn();
    service.failNext({ path: 'sync.php', method: 'POST', mode: 'hang' });
    service.failNext({ path: 'sync.php', method: 'POST', status: 503 });
    // unreachable: the awaited upload gives up after its time-out
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const change = page.sync.updateLinkPaymentStatusSync(1004, 'paid');
    await vi.waitFor(() => expect(uploads()).toHaveLength(1), { ...WAIT, interval: 5 });
    vi.advanceTimersByTime(30_000);
    await change;
    vi.useRealTimers();
    await page.sync.addLinkSync(104, 203, 3, 2025, 75);
    await vi.waitFor(() => expect(uploads()[1]?.status).toBe(503), WAIT);
    expect(cloudLinks().find((l) => l.id === 1004)?.payment_status).toBe('unpaid');

    await host.restart();
    page = await freshPage();
    service.requests.length = 0;
    const sync = mountSync(page, userId);
    expect(await sync.syncFromCloud()).toBe(true);
    expect(service.requests.map(syncLine)).toEqual(['POST sync.php', 'GET sync.php']);
    expect(cloudLinks().find((l) => l.id === 1004)?.payment_status).toBe('paid');
    const local = await localLinks();
    expect(local).toHaveLength(10);
    expect(local.find((l) => l.member_id === 104 && l.ticket_id === 203)).toBeDefined();
    expect(await host.sql.select("SELECT * FROM settings WHERE key = 'cloud_upload_pending'")).toEqual([]);
  });

  it('when the pending upload fails again, the download is not made and the local data stays', async () => {
    await startSignedIn();
    service.failNext({ path: 'sync.php', method: 'POST', status: 500, times: 2 });
    await page.sync.updateLinkBidPriceSync(1001, 999);
    const before = await dumpLocal(host);
    const sync = mountSync(page, userId);
    expect(await sync.syncFromCloud()).toBe(false);
    expect(sync.state.lastSyncError).toBe('Injected failure');
    expect(service.requests.map(syncLine)).toEqual(['POST sync.php', 'POST sync.php']);
    expect(await dumpLocal(host)).toEqual(before);
  });

  describe('backups before a replacing download', () => {
    const backups = () => join(host.profileDir, 'backups');
    const bidOf = (file: string, id: number) =>
      execFileSync('sqlite3', [file, `SELECT bid_price FROM links WHERE id = ${id}`], { encoding: 'utf8' }).trim();
    let alert: ReturnType<typeof vi.spyOn>;
    beforeEach(() => {
      alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
    });

    it('a refused pending upload is shown, the local data backed up, and the download made', async () => {
      await startSignedIn();
      const refusal = { path: 'sync.php', method: 'POST', status: 200, body: { success: false, error: 'החשבון נעול' } };
      service.failNext({ ...refusal, times: 2 });
      await page.sync.updateLinkBidPriceSync(1001, 999);
      await vi.waitFor(() => expect(uploads()).toHaveLength(1), WAIT);
      await vi.waitFor(() => expect(allAnswered()).toBe(true), WAIT);

      expect(await mountSync(page, userId).syncFromCloud()).toBe(true);
      expect(service.requests.map(syncLine)).toEqual(['POST sync.php', 'POST sync.php', 'GET sync.php']);
      const [file] = readdirSync(backups());
      expect(file).toMatch(/^deveror-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.db$/);
      expect(alert).toHaveBeenCalledWith(
        `השרת דחה את העלאת השינויים המקומיים: החשבון נעול\nהנתונים המקומיים גובו לפני ההורדה אל: ${join(backups(), file)}`,
      );
      expect(Number(bidOf(join(backups(), file), 1001))).toBe(999);
      expect(await host.sql.select("SELECT * FROM settings WHERE key = 'cloud_upload_pending'")).toEqual([]);
    });

    it("another account's data is backed up before it is replaced; the account's own is not", async () => {
      await startSignedIn();
      expect(await mountSync(page, userId).syncFromCloud()).toBe(true);
      expect(alert).not.toHaveBeenCalled();
      await page.api.apiLogout();
      const otherId = await signIn(page, OTHER);
      expect(await mountSync(page, otherId).syncFromCloud()).toBe(true);
      const files = readdirSync(backups());
      expect(files).toHaveLength(1);
      expect(alert).toHaveBeenCalledWith(`הנתונים המקומיים גובו לפני ההורדה אל: ${join(backups(), files[0])}`);
      expect(bidOf(join(backups(), files[0]), 1001)).not.toBe('');
    });
  });

  it("another account's failed download keeps the local data from being uploaded under it", async () => {
    await startSignedIn();
    await page.api.apiLogout();
    const otherId = await signIn(page, OTHER);
    service.requests.length = 0;
    service.failNext({ path: 'sync.php', method: 'GET', status: 500 });
    const sync = mountSync(page, otherId);
    expect(await sync.syncFromCloud()).toBe(false);

    const officeBefore = structuredClone(service.state.dataFor(office.email));
    const otherBefore = structuredClone(service.state.dataFor(OTHER.email));
    await page.sync.addLinkSync(101, 202, 3, 2025, 10);
    await page.sync.updateLinkBidPriceSync(1001, 1);
    expect(await sync.syncToCloud()).toBe(false);
    expect(sync.state.lastSyncError).toBe('הנתונים המקומיים שייכים לחשבון אחר');
    expect(service.requests.filter(isUpload)).toEqual([]);
    expect(service.state.dataFor(OTHER.email)).toEqual(otherBefore);
    expect(service.state.dataFor(office.email)).toEqual(officeBefore);

    // once the other account's own download succeeds, its changes go up under it
    expect(await sync.syncFromCloud()).toBe(true);
    const [member] = await host.sql.select<{ id: number }>('SELECT id FROM members');
    const [ticket] = await host.sql.select<{ id: number }>('SELECT id FROM tickets');
    await page.sync.addLinkSync(member.id, ticket.id, 3, 2025, 12);
    await vi.waitFor(() => expect(service.requests.filter(isUpload)).toHaveLength(1), WAIT);
    await vi.waitFor(() => expect(allAnswered()).toBe(true), WAIT);
    expect(service.state.dataFor(OTHER.email).links).toHaveLength(1);
  });

  it('secrets never reach local storage, deveror.db or credentials.json', async () => {
    const login = await page.api.apiLogin(office.email, office.password, true);
    await page.credentials.saveCredentials(office.email, office.password);
    userId = String(login.user?.id);
    const sync = mountSync(page, userId);
    expect(await sync.syncFromCloud()).toBe(true);
    await page.sync.updateLinkPaymentStatusSync(1001, 'paid');
    await page.sync.createMemberSync('חדש', 'מתפלל', '050-1', null, null, 'MBR-77');
    expect(await sync.syncToCloud()).toBe(true);
    await host.sql.request('close', { db: 'sqlite:deveror.db' });

    const secrets = [...host.secrets.values.values()];
    expect(secrets).toEqual(
      expect.arrayContaining([login.token, login.refresh_token, office.password]),
    );
    const profile = readdirSync(host.profileDir);
    expect(profile).toEqual(expect.arrayContaining(['deveror.db', 'credentials.json']));
    const stored = [
      ...profile.map((name) => readFileSync(join(host.profileDir, name)).toString('latin1')),
      ...profile.map((name) => readFileSync(join(host.profileDir, name), 'utf8')),
      ...Object.keys(localStorage).map((key) => `${key}=${localStorage.getItem(key)}`),
    ].join('\n');
    for (const secret of secrets) expect(stored).not.toContain(secret);
    expect(stored).toContain(office.email);
  });
});
