// Scanning soak of the purchase cart, through the real window with the test camera of the
// end-to-end tests: the cart dialog stays open for SOAK_MINUTES (default 15) while mitzva cards
// are shown one after another, the member changing every ten cards. After each accepted card the
// page is polled through the driver every 20 ms for 6 s while the scanner restarts, as a busy
// counter machine's automation would.
//
// Reports the cards shown and recorded, the page processes that ended (seen as the driver's
// session ending with the web process gone, with the host's log and the kernel's lines about it),
// the web process's memory at the start and at the end, and its CPU and the host's. When the page
// process ends, the application is started afresh and the soak goes on until its time is up.
// SOAK_APP_BINARY runs another build (an earlier commit's, to compare frame paths).
// SOAK_CAMERA=gpu keeps the test camera's canvas on the GPU, which this engine does not survive
// for long; SOAK_DEBUGGER=1 attaches gdb to each web process and prints where it stopped when a
// signal ended it. Run through scripts/soak-scan.
import { spawn, spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { By, until } from 'selenium-webdriver';
import { seedCongregation, startVendorService } from '../../tests/stand-ins/vendor-service.mjs';
import { installFakeCamera, showCard } from '../../tests/e2e/fake-camera.mjs';
import { invokeFromPage, sleep, startApp, waitFor, webProcessOf, within } from '../../tests/e2e/harness.mjs';
import { signIn } from '../../tests/e2e/signed-in.mjs';

const MINUTES = Number(process.env.SOAK_MINUTES ?? 15);
const CARDS_PER_MEMBER = 10;
const MEMBERS = 6; // the seeded congregation's
const POLL_MS = 20;
const POLL_FOR_MS = 6000;
const TICKETS = 1000;
const CLOCK_TICKS = 100; // USER_HZ: /proc's CPU times are in hundredths of a second

const deadline = Date.now() + MINUTES * 60000;
const binary = process.env.SOAK_APP_BINARY || undefined;
const cameraOnGpu = process.env.SOAK_CAMERA === 'gpu';
const withDebugger = process.env.SOAK_DEBUGGER === '1';

const sql = async (driver, query) => {
  const command = query.trim().startsWith('SELECT') ? 'plugin:sql|select' : 'plugin:sql|execute';
  const answer = await invokeFromPage(driver, command, { db: 'sqlite:deveror.db', query, values: [] });
  if (!answer.ok) throw new Error(`${query}: ${answer.error}`);
  return answer.value;
};

function readProc(pid, file) {
  try {
    return readFileSync(`/proc/${pid}/${file}`, 'utf8');
  } catch {
    return null;
  }
}
/** Resident and proportional memory of a process, in MiB. */
function memory(pid) {
  const text = readProc(pid, 'smaps_rollup');
  if (!text) return null;
  const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(text)?.[1] ?? NaN) / 1024;
  return { rss: field('Rss'), pss: field('Pss') };
}
/** CPU seconds a process has used so far (its own threads, user and system). */
function cpuSeconds(pid) {
  const text = readProc(pid, 'stat');
  if (!text) return null;
  const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) / CLOCK_TICKS;
}
const alive = (pid) => readProc(pid, 'stat') !== null;

/** The run's purchases of its own mitzvot, read from its database file once the application stopped. */
function recordedRows(database, firstTicket) {
  const query = `SELECT COUNT(*) FROM links l JOIN tickets t ON t.id = l.ticket_id
    WHERE t.code LIKE 'MTZ-S%' AND CAST(substr(t.code, 6) AS INTEGER) BETWEEN ${firstTicket} AND ${firstTicket + TICKETS - 1}`;
  const out = spawnSync('sqlite3', [database, query], { encoding: 'utf8' });
  return out.status === 0 ? Number(out.stdout.trim()) : null;
}

/** The kernel's lines so far (a crash of a process shows there as a trap or a segfault). */
function kernelLines() {
  const out = spawnSync('dmesg', [], { encoding: 'utf8' });
  return out.status === 0 ? out.stdout.split('\n').filter(Boolean) : [];
}
/**
 * Attaches gdb to the web process: it lets every signal through but the ones that end a process,
 * and where one stops it, writes the threads and the stopped thread's frames. Answers the lines.
 */
function attachDebugger(pid) {
  let output = '';
  const gdb = spawn(
    'gdb',
    ['-q', '-p', String(pid), '-batch',
      '-ex', 'set style enabled off', '-ex', 'set width unlimited',
      '-ex', 'handle all nostop noprint pass',
      '-ex', 'handle SIGILL SIGSEGV SIGBUS SIGABRT SIGFPE stop print nopass',
      '-ex', 'continue', '-ex', 'info threads', '-ex', 'bt 40'],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  gdb.stdout.on('data', (chunk) => (output += chunk));
  gdb.stderr.on('data', () => {});
  return { lines: () => output.split('\n'), done: new Promise((resolve) => gdb.on('exit', resolve)), stop: () => gdb.kill('SIGKILL') };
}

const crashLine = (line) => /WebKit|SkiaGPU|swrast|llvmpipe|trap|segfault|general protection/i.test(line);

const runs = [];
const ticketName = (n) => `מצוות בדיקה ${n}`;

/** One application run: signs in, opens the cart and scans until the time is up or the page ends. */
async function scanRun(firstTicket) {
  const app = await startApp({ binary });
  const run = { cards: 0, recorded: 0, ended: null, startedAt: Date.now() };
  runs.push(run);
  const kernelBefore = kernelLines().length;
  try {
    const { driver } = app;
    await signIn(driver, seedCongregation);
    await waitFor(async () => (await sql(driver, 'SELECT COUNT(*) AS n FROM tickets'))?.[0]?.n >= 7, 20000, 'the download');
    const values = Array.from({ length: TICKETS }, (_, i) => `('MTZ-S${firstTicket + i}', '${ticketName(firstTicket + i)}', 18)`);
    await sql(driver, `INSERT INTO tickets (code, name, price) VALUES ${values.join(', ')}`);
    await installFakeCamera(driver, { onGpu: cameraOnGpu });
    await driver.wait(until.elementLocated(By.xpath("//button[contains(., 'התחל סריקה')]")), 20000).click();
    await driver.wait(until.elementLocated(By.xpath("//button[normalize-space()='אפשר']")), 10000).click();

    run.appPid = app.pid();
    run.webPid = webProcessOf(run.appPid);
    if (withDebugger) run.debugger = attachDebugger(run.webPid);
    run.memoryStart = memory(run.webPid);
    run.cpuStart = { web: cpuSeconds(run.webPid), app: cpuSeconds(run.appPid), at: Date.now() };

    const scannerRunning = () =>
      driver.executeScript(
        "const v = document.querySelector('.scanner-video-container video'); return !!v && v.style.display === 'block';",
      );
    for (let i = 0; Date.now() < deadline && i < TICKETS; i++) {
      if (i % CARDS_PER_MEMBER === 0) {
        const member = `MBR-${(i / CARDS_PER_MEMBER) % MEMBERS + 1}`;
        const memberName = () =>
          driver.executeScript("return document.querySelector('.scanning-member-name')?.textContent ?? ''");
        const before = await memberName();
        await showCard(driver, null);
        await waitFor(scannerRunning, 15000, 'the scanner');
        await showCard(driver, member);
        await waitFor(async () => (await memberName()) !== before, 15000, `member ${member}`);
      }
      await showCard(driver, null);
      await waitFor(scannerRunning, 15000, 'the scanner');
      const ticket = firstTicket + i;
      await showCard(driver, `MTZ-S${ticket}`);
      run.cards += 1;
      await driver.wait(
        until.elementLocated(By.xpath(`//span[@class='cart-item-name' and normalize-space()='${ticketName(ticket)}']`)),
        15000,
        `card ${run.cards}`,
      );
      // The last figures before a possible end.
      run.memoryEnd = memory(run.webPid) ?? run.memoryEnd;
      const [webCpu, appCpu] = [cpuSeconds(run.webPid), cpuSeconds(run.appPid)];
      if (webCpu !== null && appCpu !== null) run.cpuLast = { web: webCpu, app: appCpu, at: Date.now() };
      // The scanner restarts meanwhile; the page is asked about it every 20 ms.
      const pollUntil = Date.now() + POLL_FOR_MS;
      while (Date.now() < pollUntil) {
        await scannerRunning();
        await sleep(POLL_MS);
      }
    }
  } catch (error) {
    const sessionAlive = await within(app.driver.executeScript('return 1'), 3000);
    if (sessionAlive) {
      run.error = error.message.split('\n')[0];
    } else {
      const endedAt = Date.now();
      // A process that dumps its core takes a while to go.
      if (run.webPid) await waitFor(() => !alive(run.webPid), 60000, 'the web process to go').catch(() => {});
      run.ended = {
        afterMs: endedAt - run.startedAt,
        webProcessGone: run.webPid ? !alive(run.webPid) : null,
        hostAlive: run.appPid ? alive(run.appPid) : null,
        kernel: kernelLines().slice(kernelBefore).filter(crashLine),
        debugger: run.debugger ? await debuggerReport(run.debugger) : [],
        hostLog: app.log().split('\n').filter(Boolean).slice(-8),
      };
    }
  } finally {
    if (run.webPid && alive(run.webPid)) run.memoryEnd = memory(run.webPid);
    if (run.cpuStart && run.cpuLast) {
      const seconds = (run.cpuLast.at - run.cpuStart.at) / 1000;
      run.cpu = {
        web: (run.cpuLast.web - run.cpuStart.web) / seconds,
        app: (run.cpuLast.app - run.cpuStart.app) / seconds,
      };
    }
    run.minutes = (Date.now() - run.startedAt) / 60000;
    run.debugger?.stop();
    await app.stop();
    run.recorded = recordedRows(join(app.profile.configDir, 'deveror.db'), firstTicket);
  }
  return run;
}

/** What the debugger saw: the signal, the stopped thread and its frames (all of it in a file). */
async function debuggerReport(attached) {
  await within(attached.done, 60000);
  attached.stop();
  const file = `${tmpdir()}/scan-soak-gdb-${Date.now()}.txt`;
  const lines = attached.lines();
  writeFileSync(file, lines.join('\n'));
  const wanted = (line) => /received signal|^\*|^#\d/.test(line);
  return [...lines.filter(wanted).slice(0, 30), `(all of it in ${file})`];
}


const vendor = await startVendorService({ seed: true });
const loadStart = readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
try {
  for (let n = 0; Date.now() < deadline; n++) {
    const run = await scanRun(n * TICKETS + 1);
    const mem = (m) => (m ? `${m.rss.toFixed(0)} MiB RSS, ${m.pss.toFixed(0)} MiB PSS` : '-');
    console.log(
      `run ${n + 1}: ${run.minutes.toFixed(1)} min, ${run.cards} cards shown, ` +
        `${run.recorded ?? '?'} recorded, web process ${mem(run.memoryStart)} -> ${mem(run.memoryEnd)}` +
        (run.cpu ? `, CPU: web process ${run.cpu.web.toFixed(2)} cores, host ${run.cpu.app.toFixed(2)} cores` : ''),
    );
    if (run.error) console.log(`  stopped by the soak itself: ${run.error}`);
    if (run.ended) {
      console.log(`  the page process ended after ${(run.ended.afterMs / 60000).toFixed(1)} min` +
        ` (web process gone: ${run.ended.webProcessGone}, host alive: ${run.ended.hostAlive})`);
      for (const line of run.ended.kernel) console.log(`  kernel: ${line}`);
      for (const line of run.ended.debugger) console.log(`  gdb: ${line}`);
      for (const line of run.ended.hostLog) console.log(`  host: ${line}`);
    }
    if (run.error) break;
  }
} finally {
  await vendor.stop();
}
const ends = runs.filter((run) => run.ended).length;
console.log('\nscanning soak');
console.log(`binary           ${binary ?? 'build-test/tamrodel'}`);
console.log(`test camera      ${cameraOnGpu ? 'on the GPU' : 'in memory'}`);
console.log(`minutes          ${MINUTES}`);
console.log(`cards shown      ${runs.reduce((sum, run) => sum + run.cards, 0)}`);
console.log(`cards recorded   ${runs.reduce((sum, run) => sum + (run.recorded ?? 0), 0)}`);
console.log(`page ends        ${ends}`);
console.log(`load average     ${loadStart} at the start, ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')} at the end`);
