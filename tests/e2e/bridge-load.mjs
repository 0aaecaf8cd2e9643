// Sustained mixed load through the real window's bridge: task commands, HTTP transfers against a
// loopback server (fast, slow, cut short, cancelled), SQL reads and writes, and window-thread
// commands, many at once. Used by the bridge stress test and by scripts/soak-bridge.
import { createServer } from 'node:http';

// The test build's HTTP scope admits the vendor service and the e-mail web API's origin; the
// load server stands at the latter (its stand-in is not running in these tests).
export const LOAD_SERVER_PORT = 38918;

/** A loopback HTTP server whose paths answer fast, slowly, or break off in the middle. */
export async function startLoadServer() {
  const sockets = new Set();
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    if (path === '/slow') {
      const timer = setTimeout(() => response.end('slow body'), 1500);
      response.on('close', () => clearTimeout(timer));
      return;
    }
    if (path === '/cut') {
      response.writeHead(200, { 'Content-Length': '100000' });
      response.write('x'.repeat(1000));
      setTimeout(() => request.socket.destroy(), 20);
      return;
    }
    if (path === '/big') {
      response.end('y'.repeat(256 * 1024));
      return;
    }
    response.end('fast body');
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(LOAD_SERVER_PORT, '127.0.0.1', resolve);
  });
  return {
    base: `http://127.0.0.1:${server.address().port}`,
    stop: () =>
      new Promise((resolve) => {
        for (const socket of sockets) socket.destroy();
        server.close(resolve);
      }),
  };
}

// Runs in the page: starts `total` calls, at most `concurrency` at a time, and keeps the tally
// in window.__bridgeLoad. A call still unanswered `hangMs` after it was sent counts as hung.
const pageLoad = `
const [base, total, concurrency, hangMs, seed] = arguments;
const ipc = window.__TAMRODEL_IPC__;
const db = 'sqlite:deveror.db';
const tally = { sent: 0, answered: 0, failed: 0, hung: 0, done: false, errors: {} };
window.__bridgeLoad = tally;
let random = seed >>> 0;
const next = () => ((random = (random * 1103515245 + 12345) >>> 0) % 1000) / 1000;
function call(cmd, args) {
  tally.sent++;
  let settled = false;
  const timer = setTimeout(() => { if (!settled) tally.hung++; }, hangMs);
  return ipc.invoke(cmd, args).then(
    (value) => { settled = true; clearTimeout(timer); tally.answered++; return value; },
    (error) => {
      settled = true; clearTimeout(timer); tally.answered++; tally.failed++;
      const key = String(error).slice(0, 60);
      tally.errors[key] = (tally.errors[key] || 0) + 1;
      throw error;
    });
}
const config = (path) => ({ clientConfig: { method: 'GET', url: base + path, headers: [],
  data: null, connectTimeout: 5000, maxRedirections: 3 } });
async function transfer(path, cancel) {
  const rid = await call('plugin:http|fetch', config(path));
  const sending = call('plugin:http|fetch_send', { rid });
  if (cancel) await call('plugin:http|fetch_cancel', { rid });
  const head = await sending;
  if (next() < 0.2) return call('plugin:http|fetch_cancel_body', { rid: head.rid });
  return call('plugin:http|fetch_read_body', { rid: head.rid });
}
const kinds = [
  () => call('plugin:sql|select', { db, query: 'SELECT count(*) AS n FROM bridge_load', values: [] }),
  () => call('plugin:sql|execute', { db, query: 'INSERT INTO bridge_load (v) VALUES ($1)', values: [next()] }),
  () => call('plugin:sql|select', { db, query: 'SELECT v FROM bridge_load ORDER BY rowid DESC LIMIT 50', values: [] }),
  () => call('secret_store_lasts', {}),
  () => call('get_secret', { name: 'gmail_access_token' }),
  () => call('get_system_printers', {}),
  () => call('reset_camera_permissions', {}),
  () => call('plugin:window|is_maximized', { label: 'main' }),
  () => call('plugin:app|version', {}),
  () => call('plugin:store|get', { rid: 0, key: 'x' }),
  () => call('no_such_command', {}),
  () => transfer('/fast', false),
  () => transfer('/big', false),
  () => transfer('/slow', false),
  () => transfer('/cut', false),
  () => transfer('/slow', true),
];
(async () => {
  await call('plugin:sql|load', { db });
  await call('plugin:sql|execute', { db, query: 'CREATE TABLE IF NOT EXISTS bridge_load (v REAL)', values: [] });
  let started = 0;
  async function lane() {
    while (started < total) {
      started++;
      await kinds[Math.floor(next() * kinds.length)]().catch(() => {});
    }
  }
  await Promise.all(Array.from({ length: concurrency }, lane));
  tally.done = true;
})();
return true;
`;

/** Starts a batch in the page; answers at once. Read its tally with readLoad. */
export function startLoad(driver, { base, total, concurrency = 200, hangMs = 60000, seed = 1 }) {
  return driver.executeScript(pageLoad, base, total, concurrency, hangMs, seed);
}

export function readLoad(driver) {
  return driver.executeScript('return window.__bridgeLoad || null');
}

/** Waits until the page's batch is done; answers its tally. */
export async function finishLoad(driver, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const tally = await readLoad(driver);
    if (tally?.done && tally.hung === 0) return tally;
    if (Date.now() > deadline) return tally;
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}
