// The Gmail connection: what a sign-in stores, and when the access token is renewed or the
// connection forgotten. The host's Google commands are scripted; the secret store is in memory.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { authResult, scriptGoogleCommands, type GoogleCommands } from '../support/google-commands';
import { SecretShim } from '../support/secret-shim';

type GmailModule = typeof import('../../../web/email/gmail-connection');

const MINUTE = 60_000;
const LOCAL_KEYS = ['gmail_token_expiry', 'gmail_user_email', 'gmail_user_name'];

let secrets: SecretShim;
let google: GoogleCommands;
let gmail: GmailModule;

function storeConnection(entries: { access?: string; refresh?: string; expiry?: string }) {
  if (entries.access) secrets.values.set('gmail_access_token', entries.access);
  if (entries.refresh) secrets.values.set('gmail_refresh_token', entries.refresh);
  if (entries.expiry !== undefined) localStorage.setItem('gmail_token_expiry', entries.expiry);
  localStorage.setItem('gmail_user_email', 'office@gmail.example');
  localStorage.setItem('gmail_user_name', 'משרד');
}

const stored = () => ({
  access: secrets.values.get('gmail_access_token') ?? null,
  refresh: secrets.values.get('gmail_refresh_token') ?? null,
  local: LOCAL_KEYS.map((key) => localStorage.getItem(key)),
});

beforeEach(async () => {
  localStorage.clear();
  secrets = new SecretShim();
  window.__TAMRODEL_IPC__ = { invoke: (cmd, args = {}) => secrets.handle(cmd, args as Record<string, unknown>) };
  google = scriptGoogleCommands();
  vi.resetModules();
  gmail = await import('../../../web/email/gmail-connection');
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.restoreAllMocks();
  delete window.__TAMRODEL_IPC__;
});

describe('connecting Gmail', () => {
  it('keeps the tokens in the secret store and what a later sign-in leaves out', async () => {
    google.on('start_google_oauth', () =>
      authResult({ access_token: 'at-1', refresh_token: 'rt-1', expires_in: 0, email: 'a@gmail.example', name: 'א' }),
    );
    const before = Date.now();
    expect(await gmail.connectGmail('')).toEqual({ success: true, email: 'a@gmail.example' });
    expect(google.callsOf('start_google_oauth')).toEqual([{ loginHint: null }]);
    const expiry = Number(localStorage.getItem('gmail_token_expiry'));
    expect(expiry - before).toBeGreaterThanOrEqual(3600 * 1000);
    expect(expiry - Date.now()).toBeLessThanOrEqual(3600 * 1000);
    expect(localStorage.getItem('gmail_access_token')).toBeNull();

    google.on('start_google_oauth', () => authResult({ access_token: 'at-2', expires_in: 120 }));
    expect(await gmail.connectGmail('office@example.org')).toEqual({ success: true, email: '' });
    expect(google.callsOf('start_google_oauth')[1]).toEqual({ loginHint: 'office@example.org' });
    expect(stored()).toEqual({
      access: 'at-2',
      refresh: 'rt-1',
      local: [expect.any(String), 'a@gmail.example', 'א'],
    });
    expect(gmail.isGmailConnected()).toBe(true);
  });

  it.each([
    ['an answer without an access token', () => authResult({ refresh_token: 'rt' }), 'לא התקבל אישור לגישה ל-Gmail'],
    ['an abandoned sign-in', () => Promise.reject('No authorization code received'), 'ההתחברות בוטלה. אנא נסה שוב.'],
    ['a cancelled sign-in', () => Promise.reject('sign-in canceled'), 'ההתחברות בוטלה. אנא נסה שוב.'],
    [
      'a busy port',
      () => Promise.reject('פורט 3850 תפוס. אנא סגור חלונות דפדפן פתוחים ונסה שוב.'),
      'שגיאה בחיבור Gmail: פורט 3850 תפוס. אנא סגור חלונות דפדפן פתוחים ונסה שוב.',
    ],
  ])('answers %s with its text and stores nothing', async (_, answer, error) => {
    google.on('start_google_oauth', answer);
    expect(await gmail.connectGmail('office@example.org')).toEqual({ success: false, error });
    expect(stored()).toEqual({ access: null, refresh: null, local: [null, null, null] });
  });
});

describe('handing out an access token', () => {
  const inMinutes = (minutes: number) => String(Date.now() + minutes * MINUTE);
  const renewed = authResult({ access_token: 'fresh', refresh_token: 'rt', expires_in: 3599 });
  const kept = { access: 'old', refresh: 'rt', local: [expect.any(String), 'office@gmail.example', 'משרד'] };
  const gone = { access: null, refresh: null, local: [null, null, null] };

  it.each([
    ['four minutes left', inMinutes(4), () => renewed, 'fresh', 'renewed'],
    ['six minutes left', inMinutes(6), null, 'old', 'kept'],
    ['no stored expiry', undefined, () => renewed, 'fresh', 'renewed'],
    ['an unreadable expiry', 'tomorrow', () => renewed, 'fresh', 'renewed'],
    ['a refused refresh token', inMinutes(1), () => Promise.reject('Token refresh failed: {"error": "invalid_grant"}'), null, 'gone'],
    ['an unreachable token endpoint', inMinutes(1), () => Promise.reject('Token refresh failed: Could not connect to server'), null, 'kept'],
    ['a fault at the token endpoint', inMinutes(1), () => Promise.reject('Token refresh failed: <html>500 Internal Server Error</html>'), null, 'kept'],
    ['a renewal without an access token', inMinutes(1), () => authResult({}), null, 'kept'],
  ] as const)('with %s', async (_, expiry, refresh, token, after) => {
    storeConnection({ access: 'old', refresh: 'rt', expiry });
    if (refresh) google.on('refresh_google_token', refresh);
    expect(await gmail.getGmailAccessToken()).toBe(token);
    expect(google.callsOf('refresh_google_token')).toEqual(refresh ? [{ refreshToken: 'rt' }] : []);
    if (after === 'gone') expect(stored()).toEqual(gone);
    else if (after === 'kept') expect(stored()).toEqual(kept);
    else {
      expect(stored()).toEqual({ ...kept, access: 'fresh' });
      expect(Number(localStorage.getItem('gmail_token_expiry'))).toBeGreaterThan(Date.now() + 59 * MINUTE);
    }
    expect(gmail.isGmailConnected()).toBe(after !== 'gone');
  });

  it('renews a token that Gmail refused before its expiry, and tells the listeners when the renewal is refused', async () => {
    storeConnection({ access: 'old', refresh: 'rt', expiry: inMinutes(50) });
    const told = vi.fn();
    const stop = gmail.onGmailConnectionChange(told);
    gmail.markGmailTokenLapsed();
    google.on('refresh_google_token', () => renewed);
    expect(await gmail.getGmailAccessToken()).toBe('fresh');
    expect(await gmail.getGmailAccessToken()).toBe('fresh');
    expect(google.callsOf('refresh_google_token')).toHaveLength(1);
    expect(told).not.toHaveBeenCalled();

    gmail.markGmailTokenLapsed();
    google.on('refresh_google_token', () => Promise.reject('Token refresh failed: {"error": "invalid_grant"}'));
    expect(await gmail.getGmailAccessToken()).toBeNull();
    expect(told).toHaveBeenCalledTimes(1);
    expect(gmail.isGmailConnected()).toBe(false);

    stop();
    google.on('start_google_oauth', () => authResult({ access_token: 'again', refresh_token: 'rt-2' }));
    expect(await gmail.connectGmail('office@example.org')).toMatchObject({ success: true });
    expect(told).toHaveBeenCalledTimes(1);
  });

  it('hands out nothing with only a refresh token, or with no expiry and no refresh token', async () => {
    storeConnection({ refresh: 'rt', expiry: inMinutes(30) });
    await gmail.loadGmailTokens();
    expect(gmail.isGmailConnected()).toBe(true);
    expect(await gmail.getGmailAccessToken()).toBeNull();

    secrets.values.clear();
    localStorage.clear();
    storeConnection({ access: 'old' });
    expect(await gmail.getGmailAccessToken()).toBeNull();
    expect(google.calls).toEqual([]);
  });
});
