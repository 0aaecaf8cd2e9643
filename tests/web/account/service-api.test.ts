// The vendor service client against the stand-in service over loopback, through the HTTP
// plugin's wire shapes: what each operation answers and stores for each kind of answer.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppHost, freshPage, type ServiceApiModule } from '../support/app-host';
import { sqlStdioMissing } from '../support/sql-host';
import { settled, until } from '../support/settle';
import { startStandIn, type FailureRule, type VendorStandIn } from '../support/vendor-stand-in';

const settings = vi.hoisted(() => ({ apiBaseUrl: '' }));
vi.mock('../../../web/config/build-settings', () => ({ buildSettings: settings }));

const EMAIL = 'office@example.org';
const PASSWORD = 'tamrodel-demo-5785';
const HTML_PAGE = '<!doctype html><html><body>maintenance</body></html>';

describe.skipIf(sqlStdioMissing)('vendor service client', { timeout: 30_000 }, () => {
  let service: VendorStandIn;
  let host: AppHost;
  let api: ServiceApiModule;

  const signIn = () => host.secrets.values.set('api_auth_token', service.state.signIn(EMAIL));
  const fail = (rule: FailureRule) => service.failNext(rule);
  const sentTo = () => service.requests.map((r) => `${r.method} ${r.endpoint}`);

  beforeAll(async () => {
    service = await startStandIn(true);
    settings.apiBaseUrl = service.url;
  });
  afterAll(() => service.stop());
  beforeEach(async () => {
    service.requests.length = 0;
    service.clearFailures();
    localStorage.clear();
    host = AppHost.start();
    api = (await freshPage()).api;
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  });
  afterEach(async () => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    await host.stop();
  });

  describe('apiRequest answers', () => {
    it.each<[string, FailureRule, string]>([
      ['status 500 whatever its body', { status: 500, body: { success: true } }, 'שגיאת שרת (500)'],
      ['status 401', { status: 401 }, 'שגיאת שרת (401)'],
      ['status 204', { status: 204, body: null }, 'תגובה ריקה מהשרת'],
      ['an empty 200 body', { status: 200, body: null }, 'תגובה ריקה מהשרת'],
      ['a 200 HTML page', { status: 200, body: HTML_PAGE }, 'שגיאת תקשורת'],
      ['cut-off JSON', { mode: 'malformed-json' }, 'שגיאת תקשורת'],
      ['a refusal with its text', { status: 200, body: { success: false, error: 'אין' } }, 'אין'],
      ['a refusal without text', { status: 200, body: { success: false } }, 'שגיאה בביצוע הפעולה'],
    ])('%s', async (_, rule, error) => {
      signIn();
      fail({ path: 'email-templates.php', ...rule });
      expect(await api.apiGetEmailTemplate('payment_reminder')).toEqual({ success: false, error });
    });

    it('sends the token and the JSON type with every method, and a body only with POST and PUT', async () => {
      signIn();
      const template = await api.apiGetEmailTemplate('payment_reminder');
      expect(template.success).toBe(true);
      expect(template.template).toMatchObject({ subject: expect.any(String) });
      await api.apiDeleteMember(999_999);
      const [get, del] = service.requests;
      for (const request of [get, del]) {
        expect(request.headers.authorization).toMatch(/^Bearer \S+$/);
        expect(request.headers['content-type']).toBe('application/json');
        expect(request.headers['content-length'] ?? '0').toBe('0');
      }
      expect(del).toMatchObject({ method: 'DELETE', query: { id: '999999' } });
    });

    it('sends mitzva flags as 1 and 0, and answers the created record', async () => {
      signIn();
      const created = await api.apiCreateTicket({
        name: 'שביעי',
        price: 40,
        code: 'MTZ-90',
        available_on_holidays: true,
      });
      expect(service.requests[0].body).toEqual({
        name: 'שביעי',
        price: 40,
        code: 'MTZ-90',
        available_on_holidays: 1,
        holidays_only: 0,
      });
      expect(created).toEqual({ success: true, ticket: expect.objectContaining({ code: 'MTZ-90' }) });
    });
  });

  describe('operations that read the answer themselves', () => {
    type Case = [string, () => Promise<{ success: boolean; error?: string }>, FailureRule, string];
    const cases: Case[] = [
      ['download: refusal with text', () => api.apiDownloadData(), { status: 500, body: { success: false, error: 'תקלה' } }, 'תקלה'],
      ['download: refusal without text', () => api.apiDownloadData(), { status: 200, body: { success: false } }, 'שגיאה בהורדת נתונים'],
      ['download: success without data', () => api.apiDownloadData(), { status: 200, body: { success: true } }, 'שגיאה בהורדת נתונים'],
      ['download: HTML', () => api.apiDownloadData(), { status: 200, body: HTML_PAGE }, 'שגיאת תקשורת'],
      ['upload: refusal without text', () => api.apiUploadData({}), { status: 500, body: { success: false } }, 'שגיאה בהעלאת נתונים'],
      ['upload: cut-off JSON', () => api.apiUploadData({}), { mode: 'malformed-json' }, 'שגיאת תקשורת'],
      ['forgot password: refusal', () => api.apiForgotPassword(EMAIL), { status: 200, body: { success: false } }, 'שגיאה בשליחת הסיסמה'],
      ['forgot password: HTML', () => api.apiForgotPassword(EMAIL), { status: 502, body: HTML_PAGE }, 'שגיאת תקשורת. בדוק את חיבור האינטרנט.'],
      ['update check: refusal', () => api.apiCheckForUpdates('1.0.0'), { status: 200, body: { success: false } }, 'שגיאה בבדיקת עדכונים'],
      ['dismiss: answer copied', () => api.apiDismissUpdate('1.1.0'), { status: 400, body: { success: false, error: 'x' } }, 'x'],
      ['report: HTML', () => api.apiReportVersion('1.0.0'), { status: 200, body: HTML_PAGE }, 'שגיאת תקשורת'],
    ];
    it.each(cases)('%s', async (_, run, rule, error) => {
      signIn();
      fail(rule);
      expect(await run()).toMatchObject({ success: false, error });
    });

    it('a failed update check gives no update and both versions equal to the running one', async () => {
      signIn();
      fail({ path: 'updates.php', status: 500 });
      expect(await api.apiCheckForUpdates('1.0.0')).toEqual({
        success: false,
        error: 'Injected failure',
        update_available: false,
        current_version: '1.0.0',
        latest_version: '1.0.0',
      });
    });

    it('the update check sends the version and this platform', async () => {
      signIn();
      const answer = await api.apiCheckForUpdates('1.0.0');
      expect(answer).toMatchObject({ success: true, update_available: false });
      expect(service.requests[0].headers).toMatchObject({
        'x-app-version': '1.0.0',
        'x-app-platform': 'linux',
      });
    });

    it('without a token nothing is sent and each answers "לא מחובר"', async () => {
      const answers = [
        await api.apiDownloadData(),
        await api.apiUploadData({}),
        await api.apiRequest('members.php'),
        await api.apiCheckForUpdates('1.0.0'),
        await api.apiDismissUpdate('1.0.0'),
        await api.apiReportVersion('1.0.0'),
      ];
      for (const answer of answers) expect(answer).toMatchObject({ success: false, error: 'לא מחובר' });
      expect(await api.apiGetCurrentUser()).toBeNull();
      expect(service.requests).toEqual([]);
    });
  });

  describe('sign-in', () => {
    it('a login stores the token in the secret store, the user in local storage and the refresh token when remembered', async () => {
      const result = await api.apiLogin(EMAIL, PASSWORD, true);
      expect(result).toMatchObject({ success: true, user: { email: EMAIL } });
      expect(host.secrets.values.get('api_auth_token')).toBe(result.token);
      expect(host.secrets.values.get('api_refresh_token')).toBe(result.refresh_token);
      expect(api.getStoredUser()).toMatchObject({ email: EMAIL });
      expect(await api.isAuthenticated()).toBe(true);
      expect(localStorage.getItem('api_auth_token')).toBeNull();
      expect(service.requests[0].body).toEqual({ email: EMAIL, password: PASSWORD, remember_me: true });
    });

    it('a login without a refresh token removes the one an earlier login stored', async () => {
      host.secrets.values.set('api_refresh_token', 'old');
      expect((await api.apiLogin(EMAIL, PASSWORD)).success).toBe(true);
      expect(await api.hasRefreshToken()).toBe(false);
      expect(host.secrets.values.has('api_refresh_token')).toBe(false);
    });

    it.each<[string, FailureRule, RegExp]>([
      ['success without a token', { status: 200, body: { success: true, user: {} } }, /^שגיאה בהתחברות$/],
      ['a refusal', { status: 401, body: { success: false, error: 'אימייל או סיסמה שגויים' } }, /^אימייל או סיסמה שגויים$/],
      ['an HTML page', { status: 200, body: HTML_PAGE }, /^שגיאת תקשורת: SyntaxError: /],
    ])('a login answered with %s stores nothing', async (_, rule, error) => {
      fail({ path: 'auth.php', ...rule });
      const result = await api.apiLogin(EMAIL, PASSWORD, true);
      expect(result.success).toBe(false);
      expect(result.error).toMatch(error);
      expect(host.secrets.values.size).toBe(0);
      expect(api.getStoredUser()).toBeNull();
    });

    it('a refused automatic sign-in drops the refresh token; an unreachable service keeps it', async () => {
      host.secrets.values.set('api_refresh_token', 'not-issued');
      fail({ path: 'auth.php', mode: 'malformed-json' });
      expect(await api.apiAutoLogin()).toEqual({ success: false, error: 'שגיאת תקשורת' });
      expect(await api.hasRefreshToken()).toBe(true);
      const refused = await api.apiAutoLogin();
      expect(refused.success).toBe(false);
      expect(refused.error).toBeTruthy();
      expect(await api.hasRefreshToken()).toBe(false);
      expect(await api.apiAutoLogin()).toEqual({ success: false, error: 'No refresh token' });
      expect(service.requests).toHaveLength(2);
    });

    it('an automatic sign-in renews the token and keeps the refresh token when none comes back', async () => {
      const login = await api.apiLogin(EMAIL, PASSWORD, true);
      fail({
        path: 'auth.php',
        action: 'auto-login',
        status: 200,
        body: { success: true, token: 'renewed', user: { id: 1, email: EMAIL } },
      });
      expect(await api.apiAutoLogin()).toMatchObject({ success: true, token: 'renewed' });
      expect(await api.getAuthToken()).toBe('renewed');
      expect(host.secrets.values.get('api_refresh_token')).toBe(login.refresh_token);
    });

    it('a 401 with a JSON body to the current-user call signs out but keeps the refresh token', async () => {
      await api.apiLogin(EMAIL, PASSWORD, true);
      fail({ path: 'auth.php', status: 401, body: HTML_PAGE });
      expect(await api.apiGetCurrentUser()).toBeNull();
      expect(await api.isAuthenticated()).toBe(true);
      fail({ path: 'auth.php', status: 401, body: { success: false } });
      expect(await api.apiGetCurrentUser()).toBeNull();
      expect(await api.isAuthenticated()).toBe(false);
      expect(api.getStoredUser()).toBeNull();
      expect(await api.hasRefreshToken()).toBe(true);
    });

    it('logout tells the service, then forgets the sign-in and the remembered login', async () => {
      await api.apiLogin(EMAIL, PASSWORD, true);
      host.secrets.values.set('saved_credentials_password', 'remembered');
      await api.apiLogout();
      expect(sentTo()).toEqual(['POST auth.php', 'POST auth.php']);
      expect(service.requests[1].headers['content-type']).toBeUndefined();
      expect(host.secrets.values.size).toBe(0);
      expect(api.getStoredUser()).toBeNull();
      await api.apiLogout();
      expect(service.requests).toHaveLength(2);
    });

    it('logout fails and keeps the sign-in whole when the refresh token cannot be deleted', async () => {
      await api.apiLogin(EMAIL, PASSWORD, true);
      const before = Object.fromEntries(host.secrets.values);
      host.secrets.undeletable.add('api_refresh_token');
      await expect(api.apiLogout()).rejects.toMatch(/locked/);
      expect(sentTo()).toEqual(['POST auth.php']);
      expect(Object.fromEntries(host.secrets.values)).toEqual(before);
      expect(await api.isAuthenticated()).toBe(true);
      expect(await api.hasRefreshToken()).toBe(true);
      expect(api.getStoredUser()?.email).toBe(EMAIL);
    });

    it('moves tokens that an earlier installation kept in local storage into the secret store, once', async () => {
      localStorage.setItem('api_auth_token', 'plain-bearer');
      localStorage.setItem('api_refresh_token', 'plain-refresh');
      expect(await api.getAuthToken()).toBe('plain-bearer');
      expect(localStorage.getItem('api_auth_token')).toBeNull();
      expect(localStorage.getItem('api_refresh_token')).toBeNull();
      expect(Object.fromEntries(host.secrets.values)).toEqual({
        api_auth_token: 'plain-bearer',
        api_refresh_token: 'plain-refresh',
      });
    });

    it('a cached user that is not JSON reads as none while the token still counts', async () => {
      signIn();
      localStorage.setItem('api_auth_user', '{not json');
      expect(api.getStoredUser()).toBeNull();
      expect(await api.isAuthenticated()).toBe(true);
    });
  });

  describe('time-outs', () => {
    beforeEach(() => {
      vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    });

    it.each<[string, () => Promise<unknown>, number, unknown]>([
      ['login', () => api.apiLogin(EMAIL, PASSWORD), 15_000, { success: false, error: 'שגיאת תקשורת: Error: Request timed out' }],
      ['a member edit', () => api.apiDeleteMember(1), 15_000, { success: false, error: 'שגיאת תקשורת' }],
      ['the download', () => api.apiDownloadData(), 30_000, { success: false, error: 'שגיאת תקשורת' }],
      ['the update check', () => api.apiCheckForUpdates('1.0.0'), 5_000, expect.objectContaining({ update_available: false, error: 'שגיאת תקשורת' })],
    ])('%s gives up when no headers come within its time and cancels the request', async (_, run, ms, answer) => {
      signIn();
      fail({ mode: 'hang' });
      const pending = run();
      await until(() => service.requests.length === 1, 'the request');
      vi.advanceTimersByTime(ms - 1);
      expect(await settled(pending)).toBe(false);
      vi.advanceTimersByTime(1);
      expect(await pending).toEqual(answer);
      expect(host.commands).toContain('plugin:http|fetch_cancel');
    });

    it('a body that comes after the time-out is waited for once the headers are in', async () => {
      signIn();
      fail({ path: 'sync.php', mode: 'stall-body', releaseAfterMs: 60_000 });
      const pending = api.apiDownloadData();
      await until(() => host.commands.includes('plugin:http|fetch_read_body'), 'the body read');
      vi.advanceTimersByTime(45_000);
      expect(await settled(pending)).toBe(false);
      vi.advanceTimersByTime(15_000);
      expect(await pending).toMatchObject({ success: true, data: { members: expect.any(Array) } });
    });
  });
});
