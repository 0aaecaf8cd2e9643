// Through the real window: the permission table refuses what the page may not call, pages of
// another origin reach nothing, downloads land safely in the Downloads folder, and outside
// links go to the desktop's default handler (a recording stand-in registered in the profile).
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { freshProfile, invokeFromPage, startApp, waitFor, waitForApp } from './harness.mjs';

/** A profile whose desktop opens http(s), mailto and tel links with a recording script. */
function profileWithRecordingOpener() {
  const profile = freshProfile();
  const bin = join(profile.root, 'bin');
  const record = join(profile.root, 'opened.txt');
  mkdirSync(bin, { recursive: true });
  const opener = join(bin, 'tamrodel-test-opener');
  writeFileSync(opener, `#!/bin/sh\nfor a in "$@"; do printf '%s\\n' "$a" >> '${record}'; done\n`);
  chmodSync(opener, 0o755);
  const applications = join(profile.env.XDG_DATA_HOME, 'applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, 'tamrodel-test-opener.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Recording opener',
      'Exec=tamrodel-test-opener %u',
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;x-scheme-handler/tel;',
      '',
    ].join('\n'),
  );
  writeFileSync(
    join(profile.env.XDG_CONFIG_HOME, 'mimeapps.list'),
    [
      '[Default Applications]',
      ...['http', 'https', 'mailto', 'tel'].map((s) => `x-scheme-handler/${s}=tamrodel-test-opener.desktop`),
      '',
    ].join('\n'),
  );
  return { profile, record, path: `${bin}:${process.env.PATH}` };
}

const opened = (record) => (existsSync(record) ? readFileSync(record, 'utf8').split('\n').filter(Boolean) : []);

describe('access control and the desktop through the real window', () => {
  let app;
  let setup;
  before(async () => {
    setup = profileWithRecordingOpener();
    app = await startApp({ profile: setup.profile, env: { PATH: setup.path } });
    await waitForApp(app.driver);
  });
  after(async () => app?.stop());

  test('the permission table refuses keys the page may not call', async () => {
    const cases = [
      ['plugin:window|set_title', { label: 'main', value: 'x' }, 'Command plugin:window|set_title not allowed by ACL'],
      ['plugin:os|platform', {}, 'Command plugin:os|platform not allowed by ACL'],
      ['plugin:shell|execute', {}, 'Command plugin:shell|execute not allowed by ACL'],
      ['plugin:sql', {}, 'Command plugin:sql not allowed by ACL'],
      ['plugin:SQL|load', {}, 'Command plugin:SQL|load not allowed by ACL'],
      ['plugin:android-print|printPdf', {}, 'plugin android-print not found'],
      ['plugin:opener|open_path', { path: '/etc/passwd' }, 'Not allowed to open path /etc/passwd'],
      ['plugin:opener|open_url', { url: 'file:///etc/passwd' }, 'Not allowed to open url file:///etc/passwd'],
      ['get_secret', { name: 'other' }, 'unknown secret name: other'],
      ['print_pdf_direct', { pdfBase64: 'JVBERi0=', printerName: 'Nope' }, 'Print error: no printer named "Nope"'],
    ];
    for (const [cmd, args, error] of cases) {
      assert.deepEqual(await invokeFromPage(app.driver, cmd, args), { ok: false, error, type: 'string' }, cmd);
    }
    assert.deepEqual(await invokeFromPage(app.driver, 'plugin:app|version'), { ok: true, value: '1.0.0' });
    assert.deepEqual(await invokeFromPage(app.driver, 'plugin:window|is_maximized', { label: 'main' }), {
      ok: true,
      value: false,
    });
    const reset = await invokeFromPage(app.driver, 'reset_camera_permissions');
    assert.deepEqual(reset, { ok: true, value: "הרשאות המצלמה אושרו! לחץ שוב על 'אפשר'." });
  });

  test('a download lands in the Downloads folder under a safe, unique name', async () => {
    const downloads = setup.profile.env.XDG_DOWNLOAD_DIR;
    const save = (name, text) =>
      app.driver.executeScript(
        `const link = document.createElement('a');
         link.href = URL.createObjectURL(new Blob([arguments[1]], { type: 'text/plain' }));
         link.download = arguments[0];
         document.body.appendChild(link);
         link.click();
         link.remove();`,
        name,
        text,
      );
    await save('../../.profile', 'first');
    await waitFor(() => existsSync(join(downloads, 'profile')) && readFileSync(join(downloads, 'profile'), 'utf8') === 'first', 10000, 'the first download');
    await save('profile', 'second');
    await waitFor(() => existsSync(join(downloads, 'profile (1)')) && readFileSync(join(downloads, 'profile (1)'), 'utf8') === 'second', 10000, 'the second download');
    assert.deepEqual(readdirSync(downloads).sort(), ['profile', 'profile (1)']);
    assert.equal(existsSync(join(setup.profile.root, '.profile')), false);
    assert.ok((await app.driver.getCurrentUrl()).startsWith('tamrodel://localhost/'));
  });

  test('a download takes its name only when it is whole', async () => {
    const downloads = setup.profile.env.XDG_DOWNLOAD_DIR;
    const size = 96 * 1024 * 1024;
    await app.driver.executeScript(
      `const link = document.createElement('a');
       link.href = URL.createObjectURL(new Blob([new Uint8Array(arguments[0])]));
       link.download = 'large.bin';
       document.body.appendChild(link);
       link.click();
       link.remove();`,
      size,
    );
    const sizesSeen = new Set();
    await waitFor(
      () => {
        if (!readdirSync(downloads).includes('large.bin')) return false;
        sizesSeen.add(statSync(join(downloads, 'large.bin')).size);
        return true;
      },
      30000,
      'the large download',
    );
    assert.deepEqual([...sizesSeen], [size], 'never seen under its name before it is whole');
    assert.deepEqual(readdirSync(downloads).filter((name) => name.startsWith('.')), [], 'no partial file left');
  });

  test('outside links and window.open go to the desktop default handler', async () => {
    await app.driver.executeScript(
      `const link = document.createElement('a');
       link.href = 'https://example.org/path?q=1&r=2';
       link.target = '_blank';
       link.textContent = 'outside';
       document.body.appendChild(link);
       link.click();
       link.remove();`,
    );
    await waitFor(() => opened(setup.record).length === 1, 10000, 'the link to be opened');
    assert.deepEqual(opened(setup.record), ['https://example.org/path?q=1&r=2']);
    const viaOpener = await invokeFromPage(app.driver, 'plugin:opener|open_url', { url: 'mailto:office@example.org' });
    assert.deepEqual(viaOpener, { ok: true, value: null });
    await waitFor(() => opened(setup.record).length === 2, 10000, 'the mailto link');
    // window.open from a real click (a user gesture, as in the application).
    await app.driver.executeScript(
      `const button = document.createElement('button');
       button.id = 'open-outside';
       button.textContent = 'open';
       button.style = 'position:fixed;top:0;left:0;z-index:99999;width:80px;height:40px';
       button.onclick = () => window.open('https://example.org/from-window-open', '_blank');
       document.body.appendChild(button);`,
    );
    await app.driver.findElement({ id: 'open-outside' }).click();
    await waitFor(() => opened(setup.record).length === 3, 10000, 'window.open');
    assert.deepEqual(opened(setup.record).slice(1).sort(), [
      'https://example.org/from-window-open',
      'mailto:office@example.org',
    ]);
    assert.ok((await app.driver.getCurrentUrl()).startsWith('tamrodel://localhost/'));
  });

  test('a page script cannot read the bridge token, and bad input answers without ending the process', async () => {
    const outcome = await app.driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      const ipc = window.__TAMRODEL_IPC__;
      const original = JSON.stringify;
      let sawToken = false;
      JSON.stringify = function (value, ...rest) {
        if (value && typeof value === 'object' && 'token' in value) sawToken = true;
        return original.call(JSON, value, ...rest);
      };
      let deep = 1;
      for (let i = 0; i < 5000; i += 1) deep = [deep];
      const settle = (promise) => promise.then((value) => ({ ok: true, value }), (error) => ({ ok: false, error: String(error) }));
      (async () => {
        const version = await settle(ipc.invoke('plugin:app|version', {}));
        JSON.stringify = original;
        const nested = await settle(ipc.invoke('plugin:sql|select', { db: 'sqlite:deveror.db', query: 'SELECT 1', values: [deep] }));
        const after = await settle(ipc.invoke('plugin:app|version', {}));
        done({ sawToken, version, nested, after });
      })();`);
    assert.equal(outcome.sawToken, false, 'the message with the token never passes through the page\'s globals');
    assert.equal(outcome.version.ok, true);
    assert.deepEqual(outcome.nested, { ok: false, error: 'invoke message nested too deeply: the limit is 128 levels' });
    assert.deepEqual(outcome.after, outcome.version, 'the host still answers');
  });

  test('toJSON methods and getters the page defines never meet the bridge token, and calls still work', async () => {
    const outcome = await app.driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      const ipc = window.__TAMRODEL_IPC__;
      const seen = { calls: 0, token: false };
      const look = (value) => {
        seen.calls += 1;
        if (value !== null && typeof value === 'object' && ('token' in value || 'cmd' in value)) seen.token = true;
      };
      const prototypes = [Object.prototype, Array.prototype, String.prototype];
      for (const proto of prototypes) {
        Object.defineProperty(proto, 'toJSON', {
          configurable: true,
          writable: true,
          value: function (key) { look(this); return proto === String.prototype ? String(this) : this; },
        });
      }
      const args = {
        db: 'sqlite:deveror.db',
        query: 'SELECT $1 AS a, $2 AS b',
        get values() { look(this); return [new String('x'), 7]; },
      };
      (async () => {
        try {
          const version = await ipc.invoke('plugin:app|version', {});
          const rows = await ipc.invoke('plugin:sql|select', args);
          done({ seen, version, rows });
        } catch (error) {
          done({ seen, error: String(error) });
        } finally {
          for (const proto of prototypes) delete proto.toJSON;
        }
      })();`);
    assert.equal(outcome.error, undefined);
    assert.ok(outcome.seen.calls >= 4, 'the page\'s toJSON and getter ran on the arguments');
    assert.equal(outcome.seen.token, false, 'no toJSON or getter of the page saw the envelope');
    assert.equal(typeof outcome.version, 'string');
    assert.deepEqual(outcome.rows, [{ a: 'x', b: 7 }]);
  });

  test('calls without the bridge token, or from a page of another origin, are refused', async () => {
    const post = `const done = arguments[arguments.length - 1];
      window.webkit.messageHandlers.tamrodel
        .postMessage(JSON.stringify({ cmd: 'plugin:app|version', args: {}, token: 'guessed' }))
        .then((text) => done(JSON.parse(text)), (e) => done({ thrown: String(e) }));`;
    const forged = await app.driver.executeAsyncScript(post);
    assert.equal(forged.ok, false);
    assert.match(forged.error, /^Command plugin:app\|version not allowed/);

    await app.driver.get('about:blank');
    await waitFor(async () => (await app.driver.getCurrentUrl()) === 'about:blank', 5000, 'about:blank');
    const present = await app.driver.executeScript('return typeof window.__TAMRODEL_IPC__');
    assert.equal(present, 'undefined', 'the bridge is injected into application pages only');
    const remote = await app.driver.executeAsyncScript(post);
    assert.equal(remote.ok, false);
    assert.match(remote.error, /^Command plugin:app\|version not allowed/);
  });
});
