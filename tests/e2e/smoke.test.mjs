// The application starts, serves its page from its own origin, answers invokes, keeps its
// database, and ends cleanly when its window is closed.
import assert from 'node:assert/strict';
import { once } from 'node:events';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  appOrigin,
  appTitle,
  closeWindowByTitle,
  freshProfile,
  invokeFromPage,
  saveScreenshot,
  spawnApp,
  startApp,
  waitFor,
  waitForApp,
  windowExists,
} from './harness.mjs';

describe('application window under WebDriver', () => {
  let app;
  before(async () => {
    app = await startApp();
    await waitForApp(app.driver);
  });
  after(async () => app?.stop());

  test('the window carries the application title', async () => {
    assert.equal(await app.driver.getTitle(), appTitle);
    const { lang, dir } = await app.driver.executeScript(
      'return { lang: document.documentElement.lang, dir: document.documentElement.dir }',
    );
    assert.deepEqual({ lang, dir }, { lang: 'he', dir: 'rtl' });
    await saveScreenshot(app.driver, 'smoke-window');
  });

  test('the page is served from the application origin with the policy header', async () => {
    const href = await app.driver.getCurrentUrl();
    assert.ok(href.startsWith(`${appOrigin}/`), href);
    const served = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      fetch('/index.html').then(async (r) => done({
        status: r.status,
        type: r.headers.get('content-type'),
        csp: r.headers.get('content-security-policy'),
      }), (e) => done({ error: String(e) }));`);
    assert.equal(served.status, 200);
    assert.equal(served.type, 'text/html');
    assert.match(served.csp, /script-src 'self' 'unsafe-inline' 'unsafe-eval'( 'sha256-[A-Za-z0-9+/]{43}=')+/);
    assert.match(served.csp, /default-src 'self'/);
  });

  test('invoke reaches the SQL plugin and rejections are plain strings', async () => {
    const loaded = await invokeFromPage(app.driver, 'plugin:sql|load', { db: 'sqlite:deveror.db' });
    assert.deepEqual(loaded, { ok: true, value: 'sqlite:deveror.db' });
    const selected = await invokeFromPage(app.driver, 'plugin:sql|select', {
      db: 'sqlite:deveror.db',
      query: 'select 1 as one',
      values: [],
    });
    assert.deepEqual(selected, { ok: true, value: [{ one: 1 }] });
    const refused = await invokeFromPage(app.driver, 'no_such_command');
    assert.deepEqual(refused, { ok: false, error: 'Command no_such_command not found', type: 'string' });
    const failed = await invokeFromPage(app.driver, 'plugin:sql|select', {
      db: 'sqlite:deveror.db',
      query: 'select * from nowhere',
    });
    assert.equal(failed.error, 'no such table: nowhere');
  });

  test('query rows reach the page as the objects their JSON would parse to', async () => {
    const query = `SELECT 1 AS a, 'שלום' AS "__proto__", NULL AS n, 2.5 AS a, x'00ff' AS b
      UNION ALL SELECT -7, 'line\nnext', 'x', 0, NULL`;
    const checked = await app.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.__TAMRODEL_IPC__.invoke('plugin:sql|select', { db: 'sqlite:deveror.db', query: arguments[0], values: [] })
         .then((rows) => done({
           text: JSON.stringify(rows),
           expected: JSON.stringify(JSON.parse(arguments[1])),
           plainObjects: rows.every((row) => Object.getPrototypeOf(row) === Object.prototype),
           ownProto: rows.map((row) => Object.getOwnPropertyDescriptor(row, '__proto__')?.value),
           keys: rows.map((row) => Object.keys(row).join()),
         }), (error) => done({ error }));`,
      query,
      '[{"a":2.5,"__proto__":"שלום","n":null,"b":[0,255]},{"a":0,"__proto__":"line\\nnext","n":"x","b":null}]',
    );
    assert.equal(checked.error, undefined);
    assert.equal(checked.text, checked.expected);
    assert.equal(checked.plainObjects, true);
    assert.deepEqual(checked.ownProto, ['שלום', 'line\nnext']);
    assert.deepEqual(checked.keys, ['a,__proto__,n,b', 'a,__proto__,n,b']);
    const empty = await invokeFromPage(app.driver, 'plugin:sql|select', {
      db: 'sqlite:deveror.db',
      query: 'SELECT 1 AS one WHERE 0',
      values: [],
    });
    assert.deepEqual(empty, { ok: true, value: [] });
  });

  test('the OS facts are injected and read-only', async () => {
    const facts = await app.driver.executeScript(`
      const facts = window.__TAMRODEL_OS__;
      try { window.__TAMRODEL_OS__ = null; } catch (e) {}
      return { facts, same: window.__TAMRODEL_OS__ === facts };`);
    assert.equal(facts.same, true);
    assert.equal(facts.facts.os_type, 'linux');
    assert.equal(facts.facts.platform, 'linux');
  });

  test('the database exists in WAL mode in the configuration folder', () => {
    const file = join(app.profile.configDir, 'deveror.db');
    assert.ok(existsSync(file), file);
    const header = readFileSync(file).subarray(0, 20);
    assert.equal(header.subarray(0, 15).toString(), 'SQLite format 3');
    assert.equal(header[18], 2, 'write version 2 means WAL');
    assert.equal(header[19], 2, 'read version 2 means WAL');
  });

  test('navigating the window away from the application origin is refused', async () => {
    await app.driver.executeScript('window.location.href = "https://example.invalid/";');
    await new Promise((r) => setTimeout(r, 500));
    assert.ok((await app.driver.getCurrentUrl()).startsWith(appOrigin));
  });
});

describe('web view data', () => {
  test('local storage survives a restart of the application', async () => {
    const profile = freshProfile();
    const first = await startApp({ profile });
    await waitForApp(first.driver);
    await first.driver.executeScript('localStorage.setItem("kept", "שמור")');
    await first.stop();
    const second = await startApp({ profile });
    try {
      await waitForApp(second.driver);
      assert.equal(await second.driver.executeScript('return localStorage.getItem("kept")'), 'שמור');
    } finally {
      await second.stop();
    }
  });
});

describe('process lifecycle', () => {
  test('closing the window ends the process with exit code 0', async () => {
    const profile = freshProfile();
    const child = spawnApp(profile);
    const exited = once(child, 'exit');
    await waitFor(() => windowExists(appTitle), 15000, 'the window');
    await waitFor(() => existsSync(join(profile.configDir, 'deveror.db')), 5000, 'the database');
    assert.ok(closeWindowByTitle(appTitle));
    const [code] = await exited;
    assert.equal(code, 0);
  });

  test('a configuration folder that cannot be made stops the start with exit code 101', async () => {
    const profile = freshProfile();
    // A file where the configuration folder should be.
    writeFileSync(profile.configDir, 'not a folder');
    const child = spawnApp(profile);
    let stderr = '';
    child.stderr.on('data', (chunk) => (stderr += chunk));
    const [code] = await once(child, 'exit');
    assert.equal(code, 101);
    assert.match(stderr, /failed to create the configuration folder/);
  });
});
