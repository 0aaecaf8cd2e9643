// The page-side modules send exactly the host's command names and argument shapes.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { getIdentifier, getName, getVersion } from '../../../web/host-api/app';
import {
  exchangeGoogleCode,
  exchangeGoogleCodeMobile,
  getGoogleAuthUrl,
  getGoogleAuthUrlMobile,
  refreshGoogleToken,
  startGoogleOAuth,
} from '../../../web/host-api/google';
import { sendEmailGmail, sendEmailSmtp, testEmailConnection } from '../../../web/host-api/mail';
import { downloadFile, openFile } from '../../../web/host-api/files';
import { openWithDefaultHandler } from '../../../web/host-api/shell';
import { deleteSecret, getSecret, setSecret } from '../../../web/host-api/secrets';
import { Database } from '../../../web/host-api/sql';
import { Store } from '../../../web/host-api/store';
import { getCurrentWindow } from '../../../web/host-api/window';
import { installMockHost, removeMockHost, type MockHost } from '../support/mock-host';

let host: MockHost;
beforeEach(() => {
  host = installMockHost();
});
afterEach(removeMockHost);

describe('sql', () => {
  it('loads by connection string and addresses every statement to the answered one', async () => {
    host.answer('plugin:sql|load', 'sqlite:deveror.db');
    host.answer('plugin:sql|execute', { rowsAffected: 1, lastInsertId: 7 });
    host.answer('plugin:sql|select', [{ a: 1 }]);
    host.answer('plugin:sql|execute_batch', [{ rowsAffected: 1, lastInsertId: 1 }]);
    host.answer('plugin:sql|close', true);
    const db = await Database.load('sqlite:deveror.db');
    expect(await db.execute('INSERT INTO t VALUES ($1)', [1])).toEqual({ rowsAffected: 1, lastInsertId: 7 });
    expect(await db.select('SELECT a FROM t')).toEqual([{ a: 1 }]);
    await db.executeBatch([{ query: 'DELETE FROM t' }, { query: 'INSERT INTO t VALUES ($1)', values: ['x'] }]);
    expect(await db.close()).toBe(true);
    expect(host.calls).toEqual([
      ['plugin:sql|load', { db: 'sqlite:deveror.db' }],
      ['plugin:sql|execute', { db: 'sqlite:deveror.db', query: 'INSERT INTO t VALUES ($1)', values: [1] }],
      ['plugin:sql|select', { db: 'sqlite:deveror.db', query: 'SELECT a FROM t', values: [] }],
      ['plugin:sql|execute_batch', {
        db: 'sqlite:deveror.db',
        statements: [
          { query: 'DELETE FROM t', values: [] },
          { query: 'INSERT INTO t VALUES ($1)', values: ['x'] },
        ],
      }],
      ['plugin:sql|close', { db: 'sqlite:deveror.db' }],
    ]);
  });

  it('rejects with the plugin’s error text', async () => {
    host.answer('plugin:sql|load', () => Promise.reject('database sqlite:x.db is not loaded'));
    await expect(Database.load('sqlite:x.db')).rejects.toBe('database sqlite:x.db is not loaded');
  });
});

describe('store', () => {
  it('loads a file and calls every operation with its resource id', async () => {
    host.answer('plugin:store|load', 4);
    host.answer('plugin:store|get', ({ key }: Record<string, unknown>) =>
      key === 'email' ? ['a@b.c', true] : [null, false],
    );
    for (const cmd of ['set', 'clear', 'reset', 'reload', 'save']) host.answer(`plugin:store|${cmd}`, null);
    host.answer('plugin:store|has', true);
    host.answer('plugin:store|delete', false);
    host.answer('plugin:store|keys', ['email']);
    host.answer('plugin:store|values', ['a@b.c']);
    host.answer('plugin:store|entries', [['email', 'a@b.c']]);
    host.answer('plugin:store|length', 1);

    const store = await Store.load('credentials.json', { autoSave: 200 });
    expect(await store.get('email')).toBe('a@b.c');
    expect(await store.get('missing')).toBeUndefined();
    await store.set('saved_credentials', { email: 'a@b.c' });
    expect(await store.has('email')).toBe(true);
    expect(await store.delete('email')).toBe(false);
    expect(await store.keys()).toEqual(['email']);
    expect(await store.values()).toEqual(['a@b.c']);
    expect(await store.entries()).toEqual([['email', 'a@b.c']]);
    expect(await store.length()).toBe(1);
    await store.clear();
    await store.reset();
    await store.reload();
    await store.save();

    expect(host.calls).toEqual([
      ['plugin:store|load', { path: 'credentials.json', autoSave: 200 }],
      ['plugin:store|get', { rid: 4, key: 'email' }],
      ['plugin:store|get', { rid: 4, key: 'missing' }],
      ['plugin:store|set', { rid: 4, key: 'saved_credentials', value: { email: 'a@b.c' } }],
      ['plugin:store|has', { rid: 4, key: 'email' }],
      ['plugin:store|delete', { rid: 4, key: 'email' }],
      ...['keys', 'values', 'entries', 'length', 'clear', 'reset', 'reload', 'save'].map(
        (cmd) => [`plugin:store|${cmd}`, { rid: 4 }],
      ),
    ]);
  });

  it('finds an already opened store, or none', async () => {
    host.answer('plugin:store|get_store', ({ path }: Record<string, unknown>) =>
      path === 'open.json' ? 9 : null,
    );
    expect((await Store.get('open.json'))?.rid).toBe(9);
    expect(await Store.get('other.json')).toBeNull();
    expect(host.calls[0]).toEqual(['plugin:store|get_store', { path: 'open.json' }]);
  });
});

describe('window, app and secrets', () => {
  it.each([
    ['minimize', 'plugin:window|minimize', null],
    ['maximize', 'plugin:window|maximize', null],
    ['unmaximize', 'plugin:window|unmaximize', null],
    ['isMaximized', 'plugin:window|is_maximized', true],
    ['close', 'plugin:window|close', null],
    ['startDragging', 'plugin:window|start_dragging', null],
  ] as const)('window.%s sends %s for "main"', async (method, cmd, answer) => {
    host.answer(cmd, answer);
    const result = await getCurrentWindow()[method]();
    expect(result).toBe(answer ?? undefined);
    expect(host.calls).toEqual([[cmd, { label: 'main' }]]);
  });

  it('reads the application facts', async () => {
    host.answer('plugin:app|version', '1.0.0');
    host.answer('plugin:app|name', 'Tamrodel');
    host.answer('plugin:app|identifier', 'com.tamrodel.app');
    expect([await getVersion(), await getName(), await getIdentifier()]).toEqual([
      '1.0.0', 'Tamrodel', 'com.tamrodel.app',
    ]);
  });

  it('gets, sets and deletes secrets by name', async () => {
    host.answer('get_secret', null);
    host.answer('set_secret', null);
    host.answer('delete_secret', null);
    host.answer('secret_store_lasts', true);
    expect(await getSecret('gmail_refresh_token')).toBeNull();
    expect(await setSecret('api_auth_token', 'tok')).toBe('lasting');
    await deleteSecret('resend_api_key');
    expect(host.calls).toEqual([
      ['get_secret', { name: 'gmail_refresh_token' }],
      ['set_secret', { name: 'api_auth_token', value: 'tok' }],
      ['secret_store_lasts', {}],
      ['delete_secret', { name: 'resend_api_key' }],
    ]);
  });
});

describe('google and mail', () => {
  it('send the command names and argument keys the host reads', async () => {
    const result = { access_token: 't', refresh_token: 'r', id_token: null, expires_in: 3599, email: null, name: null };
    for (const cmd of ['start_google_oauth', 'refresh_google_token', 'exchange_google_code', 'exchange_google_code_mobile']) {
      host.answer(cmd, result);
    }
    host.answer('get_google_auth_url', 'u');
    host.answer('get_google_auth_url_mobile', 'm');
    for (const cmd of ['send_email_gmail', 'send_email', 'test_email_connection']) host.answer(cmd, 'ok');
    const config = { sender_email: 'o@x.org', sender_name: 'O', app_password: 'p' };
    const request = { to_email: 'd@x.org', to_name: 'ד', subject: 'ש', body: 'b' };
    const gmail = {
      accessToken: 'a', toEmail: 'd@x.org', toName: 'ד', subject: 'ש', body: 'b', fromEmail: 'o@x.org', fromName: 'O',
    };

    expect(await startGoogleOAuth()).toEqual(result);
    await startGoogleOAuth('me@x.org');
    await refreshGoogleToken('r');
    expect(await getGoogleAuthUrl()).toBe('u');
    await getGoogleAuthUrlMobile('me@x.org');
    await exchangeGoogleCode('c');
    await exchangeGoogleCodeMobile('c');
    await sendEmailGmail(gmail);
    await sendEmailSmtp(config, request);
    await testEmailConnection(config);
    expect(host.calls).toEqual([
      ['start_google_oauth', { loginHint: null }],
      ['start_google_oauth', { loginHint: 'me@x.org' }],
      ['refresh_google_token', { refreshToken: 'r' }],
      ['get_google_auth_url', {}],
      ['get_google_auth_url_mobile', { loginHint: 'me@x.org' }],
      ['exchange_google_code', { code: 'c', redirectUriOverride: null }],
      ['exchange_google_code_mobile', { code: 'c' }],
      ['send_email_gmail', gmail],
      ['send_email', { config, request }],
      ['test_email_connection', { config }],
    ]);
  });
});

describe('files and the default handler', () => {
  it('downloads, opens and hands addresses over by their keys', async () => {
    host.answer('download_file', '/data/updates/a.deb');
    host.answer('open_file', null);
    host.answer('plugin:shell|open', null);
    expect(await downloadFile('https://vendor.example/downloads/a.deb', 'a.deb')).toBe('/data/updates/a.deb');
    await openFile('/data/updates/a.deb');
    await openWithDefaultHandler('https://vendor.example/downloads/a.deb');
    expect(host.calls).toEqual([
      ['download_file', { url: 'https://vendor.example/downloads/a.deb', filename: 'a.deb' }],
      ['open_file', { path: '/data/updates/a.deb' }],
      ['plugin:shell|open', { path: 'https://vendor.example/downloads/a.deb' }],
    ]);
  });
});
