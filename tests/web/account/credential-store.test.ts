// The remembered login: the e-mail in credentials.json, the password only in the secret store.
import { readFileSync, writeFileSync } from 'node:fs';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppHost, freshPage, type CredentialModule } from '../support/app-host';
import { sqlStdioMissing } from '../support/sql-host';

const FILE = 'credentials.json';

describe.skipIf(sqlStdioMissing)('remembered login', { timeout: 30_000 }, () => {
  let host: AppHost;
  let store: CredentialModule;
  const fileText = () => readFileSync(host.store.fileOf(FILE), 'utf8');
  // a file as an earlier installation (or a damaged disk) left it
  const writeFile = (content: unknown) =>
    writeFileSync(host.store.fileOf(FILE), typeof content === 'string' ? content : JSON.stringify(content));

  beforeEach(async () => {
    host = AppHost.start();
    store = (await freshPage()).credentials;
  });
  afterEach(async () => {
    vi.restoreAllMocks();
    await host.stop();
  });

  it('saves the e-mail in the file and the password in the secret store, and loads both', async () => {
    await store.saveCredentials('office@example.org', 'pa55-word');
    expect(JSON.parse(fileText())).toEqual({ saved_credentials: { email: 'office@example.org' } });
    expect(fileText()).not.toContain('pa55-word');
    expect(host.secrets.values.get('saved_credentials_password')).toBe('pa55-word');
    expect(await store.loadCredentials()).toEqual({
      email: 'office@example.org',
      password: 'pa55-word',
    });
    expect(await store.hasCredentials()).toBe(true);
  });

  it('moves a password that an earlier installation wrote into the file', async () => {
    writeFile({ saved_credentials: { email: 'a@example.org', password: 'old-plain' } });
    expect(await store.loadCredentials()).toEqual({ email: 'a@example.org', password: 'old-plain' });
    expect(JSON.parse(fileText())).toEqual({ saved_credentials: { email: 'a@example.org' } });
    expect(host.secrets.values.get('saved_credentials_password')).toBe('old-plain');
  });

  it.each<[string, unknown]>([
    ['no file', undefined],
    ['no record', {}],
    ['a null record', { saved_credentials: null }],
    ['an empty record', { saved_credentials: '' }],
  ])('%s loads as nothing', async (_, content) => {
    if (content !== undefined) writeFile(content);
    expect(await store.loadCredentials()).toBeNull();
    expect(await store.hasCredentials()).toBe(false);
  });

  it('an unreadable store loads as nothing and logs', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    writeFile('{broken');
    expect(await store.loadCredentials()).toBeNull();
    expect(log).toHaveBeenCalledWith('Failed to load credentials:', expect.anything());
  });

  it('a record whose password is missing from the secret store does not count', async () => {
    await store.saveCredentials('office@example.org', 'pa55-word');
    host.secrets.values.clear();
    expect(await store.loadCredentials()).toEqual({ email: 'office@example.org', password: '' });
    expect(await store.hasCredentials()).toBe(false);
  });

  it('clearing removes the password first, even when the file cannot be written', async () => {
    await store.saveCredentials('office@example.org', 'pa55-word');
    await store.clearCredentials();
    expect(JSON.parse(fileText())).toEqual({});
    expect(host.secrets.values.size).toBe(0);

    await store.saveCredentials('office@example.org', 'pa55-word');
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(host.store, 'handle').mockRejectedValue('disk full');
    await store.clearCredentials();
    expect(host.secrets.values.has('saved_credentials_password')).toBe(false);
    expect(log).toHaveBeenCalledWith('Failed to clear credentials:', 'disk full');
  });

  it('a failed save is logged and never reaches the caller', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(host.store, 'handle').mockRejectedValue('cannot open');
    await expect(store.saveCredentials('a@example.org', 'x')).resolves.toBeNull();
    expect(log).toHaveBeenCalledWith('Failed to save credentials:', 'cannot open');
  });
});
