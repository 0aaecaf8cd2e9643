// Starts the real application (the test build) under WebKitWebDriver, with fresh HOME and XDG
// folders, inside the X server that scripts/run-e2e provides; one window manager per run.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, existsSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Builder } from 'selenium-webdriver';

// From the module's own path text: under a browser-like test environment the global URL class
// is not Node's.
export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const appBinary = join(repoRoot, 'build-test', 'tamrodel');
export const artifactsDir = join(repoRoot, 'test-artifacts');
export const appTitle = 'תמרודל - Tamrodel';
export const appOrigin = 'tamrodel://localhost';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolvePort(port));
    });
    server.on('error', reject);
  });
}

let windowManager;
/** Starts one window manager for this test process (maximise/minimise need one). */
export function ensureWindowManager() {
  if (windowManager || !process.env.DISPLAY) return;
  windowManager = spawn('openbox', ['--sm-disable'], { stdio: 'ignore' });
  windowManager.unref();
  process.on('exit', () => windowManager?.kill());
}

/** A fresh profile: HOME and the XDG folders in a new temporary folder. */
export function freshProfile() {
  const root = mkdtempSync(join(tmpdir(), 'tamrodel-e2e-'));
  const env = {
    HOME: join(root, 'home'),
    XDG_CONFIG_HOME: join(root, 'config'),
    XDG_DATA_HOME: join(root, 'data'),
    XDG_CACHE_HOME: join(root, 'cache'),
    XDG_DOWNLOAD_DIR: join(root, 'home', 'Downloads'),
  };
  // No accessibility bus: it would outlive the application.
  const settings = { NO_AT_BRIDGE: '1' };
  for (const dir of Object.values(env)) mkdirSync(dir, { recursive: true });
  Object.assign(env, settings);
  return { root, env, configDir: join(env.XDG_CONFIG_HOME, 'com.tamrodel.app') };
}

const sessionBusPids = [];
process.on('exit', () => {
  for (const pid of sessionBusPids) {
    try {
      process.kill(pid);
    } catch {
      // already gone
    }
  }
});

/**
 * Gives the profile a private D-Bus session with an unlocked GNOME keyring kept in the
 * profile's data folder, so the application's secrets go to a real Secret Service and outlive a
 * restart within the same profile. The keyring's password is a throwaway one.
 */
export function ensureKeyring(profile) {
  if (profile.env.DBUS_SESSION_BUS_ADDRESS) return;
  const runtime = join(profile.root, 'run');
  mkdirSync(runtime, { recursive: true, mode: 0o700 });
  const env = { ...process.env, ...profile.env, XDG_RUNTIME_DIR: runtime };
  const bus = spawnSync('dbus-daemon', ['--session', '--fork', '--print-address=1', '--print-pid=1'], {
    env,
    encoding: 'utf8',
  });
  const [address, pid] = (bus.stdout ?? '').trim().split('\n');
  if (bus.status !== 0 || !address) throw new Error(`no D-Bus session: ${bus.stderr}`);
  sessionBusPids.push(Number(pid));
  env.DBUS_SESSION_BUS_ADDRESS = address;
  spawnSync('gnome-keyring-daemon', ['--unlock', '--components=secrets'], {
    env,
    input: 'throwaway-test-keyring',
    encoding: 'utf8',
  });
  Object.assign(profile.env, { XDG_RUNTIME_DIR: runtime, DBUS_SESSION_BUS_ADDRESS: address });
}

export function profileEnv(profile, extra = {}) {
  ensureKeyring(profile);
  return { ...process.env, ...profile.env, ...extra };
}

async function waitFor(check, timeoutMs, what) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch {
      // not yet
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

/** The applications started and not yet stopped, for the failure report (tests/e2e/report-failures.mjs). */
export const liveApps = new Set();

const runningGroups = new Set();
process.on('exit', () => {
  for (const group of runningGroups) killGroup(group);
});
// The test runner ends a file that ran out of time with SIGTERM.
process.once('SIGTERM', () => process.exit(143));

function killGroup(group) {
  try {
    process.kill(-group, 'SIGKILL');
  } catch {
    // already gone
  }
}

function groupAlive(group) {
  try {
    process.kill(-group, 0);
    return true;
  } catch {
    return false;
  }
}

/** Settles with the promise, or with undefined once `ms` have passed. */
export async function within(promise, ms) {
  let timer;
  const timeout = new Promise((resolve) => (timer = setTimeout(resolve, ms)));
  try {
    return await Promise.race([promise.catch(() => undefined), timeout]);
  } finally {
    clearTimeout(timer);
  }
}

/** Remembers the last commands a driver sent, so a failure can tell which one it was. */
function recordCommands(driver) {
  const recent = [];
  const executor = driver.getExecutor();
  const execute = executor.execute.bind(executor);
  executor.execute = (command) => {
    recent.push(`${command.getName()} ${JSON.stringify(command.getParameters()).slice(0, 240)}`);
    if (recent.length > 6) recent.shift();
    return execute(command);
  };
  return recent;
}

/**
 * Starts WebKitWebDriver and a session whose browser is the application itself.
 * Answers { driver, profile, log, recentCommands, stop }.
 *
 * The driver leads its own process group, which holds the application and WebKit's processes:
 * stopping ends the whole group, so a session that went wrong leaves no window behind to
 * confuse the next test.
 */
export async function startApp({ profile = freshProfile(), args = [], env = {}, binary = appBinary } = {}) {
  ensureWindowManager();
  const port = await freePort();
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    env: profileEnv(profile, env),
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,
  });
  const group = driverProcess.pid;
  runningGroups.add(group);
  let driverErrors = '';
  driverProcess.stderr.on('data', (chunk) => (driverErrors += chunk));
  const server = `http://127.0.0.1:${port}`;
  let driver;
  try {
    await waitFor(async () => (await fetch(`${server}/status`)).ok, 10000, 'WebKitWebDriver');
    driver = await new Builder()
      .usingServer(server)
      .withCapabilities({
        browserName: 'tamrodel',
        'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] },
      })
      .build();
  } catch (error) {
    killGroup(group);
    runningGroups.delete(group);
    throw new Error(`${error.message}\n${driverErrors}`, { cause: error });
  }
  const app = {
    driver,
    profile,
    log: () => driverErrors,
    recentCommands: recordCommands(driver),
    /** The application's process id (the driver's group holds it with WebKit's processes). */
    pid: () => {
      const list = spawnSync('ps', ['-e', '-o', 'pid=,pgid=,comm='], { encoding: 'utf8' }).stdout ?? '';
      const target = list
        .split('\n')
        .map((line) => line.trim().split(/\s+/))
        .find(([, pgid, comm]) => Number(pgid) === group && comm === 'tamrodel');
      if (!target) throw new Error('the application process was not found');
      return Number(target[0]);
    },
    stop: async () => {
      liveApps.delete(app);
      // A session that went wrong can leave quit unanswered.
      await within(driver.quit(), 15000);
      driverProcess.kill();
      const deadline = Date.now() + 5000;
      while (groupAlive(group) && Date.now() < deadline) await sleep(50);
      killGroup(group);
      runningGroups.delete(group);
    },
  };
  liveApps.add(app);
  return app;
}

/** The application's page process (WebKit's web process, a child of the application). */
export function webProcessOf(appPid) {
  const list = spawnSync('ps', ['-e', '-o', 'pid=,ppid=,comm='], { encoding: 'utf8' }).stdout ?? '';
  const found = list
    .split('\n')
    .map((line) => line.trim().split(/\s+/))
    .find(([, ppid, comm]) => Number(ppid) === appPid && comm?.startsWith('WebKitWebProces'));
  return found ? Number(found[0]) : null;
}

/**
 * Starts the application itself with its inspector server on loopback, and a WebKitWebDriver
 * that attaches to it (--target) rather than starting it. The application then outlives any one
 * session: when its page process ends (which ends the session) a test can attach anew and follow
 * the same window. Answers { driver, profile, log, recentCommands, pid, webProcess, attach, stop };
 * `attach()` replaces `driver` with a new session.
 */
export async function startAttachedApp({ profile = freshProfile(), args = [], env = {} } = {}) {
  ensureWindowManager();
  const inspectorPort = await freePort();
  const appProcess = spawn(appBinary, ['--automation', ...args], {
    env: profileEnv(profile, { ...env, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspectorPort}` }),
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true,
  });
  runningGroups.add(appProcess.pid);
  let output = '';
  appProcess.stdout.on('data', (chunk) => (output += chunk));
  appProcess.stderr.on('data', (chunk) => (output += chunk));
  const port = await freePort();
  const driverProcess = spawn(
    'WebKitWebDriver',
    [`--port=${port}`, '--host=127.0.0.1', `--target=127.0.0.1:${inspectorPort}`, '--replace-on-new-session'],
    { stdio: ['ignore', 'ignore', 'pipe'], detached: true },
  );
  runningGroups.add(driverProcess.pid);
  driverProcess.stderr.on('data', (chunk) => (output += chunk));
  const server = `http://127.0.0.1:${port}`;
  const app = {
    driver: null,
    profile,
    log: () => output,
    recentCommands: [],
    pid: () => appProcess.pid,
    webProcess: () => webProcessOf(appProcess.pid),
    attach: async () => {
      app.driver = await waitFor(
        () => new Builder().usingServer(server).withCapabilities({ browserName: 'tamrodel' }).build(),
        20000,
        'a session with the running application',
      );
      app.recentCommands = recordCommands(app.driver);
      return app.driver;
    },
    stop: async () => {
      liveApps.delete(app);
      if (app.driver) await within(app.driver.quit(), 5000);
      for (const group of [driverProcess.pid, appProcess.pid]) {
        killGroup(group);
        runningGroups.delete(group);
      }
    },
  };
  try {
    await waitFor(async () => (await fetch(`${server}/status`)).ok, 10000, 'WebKitWebDriver');
    await app.attach();
  } catch (error) {
    await app.stop();
    throw new Error(`${error.message}\n${output}`, { cause: error });
  }
  liveApps.add(app);
  return app;
}

/** Waits until the start page has loaded and the host bridge is present. */
export async function waitForApp(driver) {
  await waitFor(
    async () =>
      driver.executeScript(
        'return document.readyState === "complete" && !!window.__TAMRODEL_IPC__',
      ),
    15000,
    'the start page',
  );
}

/**
 * Clicks the element once it takes clicks: a card that was just rendered, or is still moving in,
 * can refuse a click for a frame or two, and a re-render can replace it.
 */
export async function clickWhenReady(driver, locator, timeoutMs = 10000) {
  const retried = new Set(['ElementNotInteractableError', 'ElementClickInterceptedError', 'StaleElementReferenceError']);
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      await (await driver.findElement(locator)).click();
      return;
    } catch (error) {
      if (!retried.has(error?.name) || Date.now() > deadline) throw error;
      await sleep(100);
    }
  }
}

/** Calls a host command from the page; answers { ok, value } or { ok: false, error }. */
export async function invokeFromPage(driver, cmd, args = {}) {
  return driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__TAMRODEL_IPC__.invoke(arguments[0], arguments[1]).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error, type: typeof error }));`,
    cmd,
    args,
  );
}

/** Saves a viewport screenshot (element screenshots come back black in WebKitGTK). */
export async function saveScreenshot(driver, name) {
  mkdirSync(artifactsDir, { recursive: true });
  // Let the fonts load and the page paint before the picture is taken.
  await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
    document.fonts.ready.then(() => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 300))));`);
  const png = await driver.takeScreenshot();
  writeFileSync(join(artifactsDir, `${name}.png`), Buffer.from(png, 'base64'));
}

/** Runs the application binary directly (no driver); answers the child process. */
export function spawnApp(profile, args = [], env = {}) {
  ensureWindowManager();
  return spawn(appBinary, args, { env: profileEnv(profile, env), stdio: ['ignore', 'pipe', 'pipe'] });
}

/** Asks the window manager to close the window with this title (like its close button). */
export function closeWindowByTitle(title) {
  return spawnSync('wmctrl', ['-c', title]).status === 0;
}

export function windowExists(title) {
  const list = spawnSync('wmctrl', ['-l'], { encoding: 'utf8' }).stdout ?? '';
  return list.split('\n').some((line) => line.endsWith(title));
}

export { waitFor, sleep, existsSync };
