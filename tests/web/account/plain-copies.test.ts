// Secrets that an earlier installation left in the clear, and secrets saved, when the desktop has
// no keyring and the host keeps secrets in memory for the run only.
import { readFileSync, writeFileSync } from 'node:fs';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppHost, freshPage, type PageModules } from '../support/app-host';
import { sqlStdioMissing } from '../support/sql-host';

const PLAIN_RECORD = { saved_credentials: { email: 'a@example.org', password: 'old-plain' } };

describe.skipIf(sqlStdioMissing)('plain copies of secrets', { timeout: 30_000 }, () => {
  let host: AppHost;
  let page: PageModules;
  const credentialsFile = () => host.store.fileOf('credentials.json');

  async function leavePlainCopies() {
    localStorage.setItem('api_auth_token', 'plain-bearer');
    localStorage.setItem('api_refresh_token', 'plain-refresh');
    writeFileSync(credentialsFile(), JSON.stringify(PLAIN_RECORD));
    await page.data.initDatabase();
    await page.data.setSetting('resend_api_key', 're_plain');
  }

  async function readAll() {
    const email = await import('../../../web/email/email-settings');
    return {
      token: await page.api.getAuthToken(),
      refresh: await page.api.hasRefreshToken(),
      credentials: await page.credentials.loadCredentials(),
      apiKey: (await email.getResendSettings())?.apiKey,
    };
  }

  beforeEach(async () => {
    localStorage.clear();
    host = AppHost.start();
    page = await freshPage();
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  });
  afterEach(async () => {
    vi.restoreAllMocks();
    await host.stop();
  });

  const expected = {
    token: 'plain-bearer',
    refresh: true,
    credentials: { email: 'a@example.org', password: 'old-plain' },
    apiKey: 're_plain',
  };

  it('without a lasting store are used where they are and left there', async () => {
    host.secrets.lasting = false;
    await leavePlainCopies();
    expect(await readAll()).toEqual(expected);
    expect(host.secrets.values.size).toBe(0);
    expect(localStorage.getItem('api_auth_token')).toBe('plain-bearer');
    expect(localStorage.getItem('api_refresh_token')).toBe('plain-refresh');
    expect(JSON.parse(readFileSync(credentialsFile(), 'utf8'))).toEqual(PLAIN_RECORD);
    expect(await page.data.getSetting('resend_api_key')).toBe('re_plain');
  });

  it('with a lasting store are moved into it and deleted', async () => {
    await leavePlainCopies();
    expect(await readAll()).toEqual(expected);
    expect(Object.fromEntries(host.secrets.values)).toEqual({
      api_auth_token: 'plain-bearer',
      api_refresh_token: 'plain-refresh',
      saved_credentials_password: 'old-plain',
      resend_api_key: 're_plain',
    });
    expect(localStorage.length).toBe(0);
    expect(readFileSync(credentialsFile(), 'utf8')).not.toContain('old-plain');
    expect((await page.data.getSetting('resend_api_key')) ?? '').toBe('');
  });

  it('saving tells whether the secret lasts beyond this run', async () => {
    await page.data.initDatabase();
    const email = await import('../../../web/email/email-settings');
    expect(await email.saveResendSettings({ apiKey: 're_1' })).toBe('lasting');
    expect(await page.credentials.saveCredentials('a@example.org', 'pw')).toBe('lasting');
    host.secrets.lasting = false;
    page = await freshPage();
    const again = await import('../../../web/email/email-settings');
    expect(await again.saveResendSettings({ apiKey: 're_2' })).toBe('session');
    expect(await page.credentials.saveCredentials('a@example.org', 'pw')).toBe('session');
  });
});
