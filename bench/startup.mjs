// Start-up benchmark: cold start of the application to its first answered invoke, and the
// memory of all its processes once idle, side by side with a bare WebKitGTK window that loads
// the same built web folder from files and answers, from a stub, what the page needs on its way
// to the login screen. Run through scripts/bench-startup (inside Xvfb).
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '..');
const runs = Number(process.env.BENCH_RUNS ?? 7);
const idleMs = 3000;

const contenders = {
  tamrodel: { binary: join(root, 'build', 'tamrodel'), args: ['--report-startup'] },
  'bare WebKitGTK': {
    binary: join(root, 'build', 'bench', 'bare_webview'),
    args: [join(root, 'build', 'web-dist')],
  },
};

function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []));
  return all;
}

// PSS (shared pages counted in part) and USS (pages of the process's own only), in KiB.
function memoryKiB(pids) {
  let pss = 0;
  let uss = 0;
  const field = (rollup, name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0);
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      pss += field(rollup, 'Pss');
      uss += field(rollup, 'Private_Clean') + field(rollup, 'Private_Dirty');
    } catch {
      // gone
    }
  }
  return { pss, uss };
}

async function measureOnce({ binary, args }) {
  const profile = mkdtempSync(join(tmpdir(), 'tamrodel-bench-'));
  const env = {
    ...process.env,
    HOME: profile,
    XDG_CONFIG_HOME: join(profile, 'config'),
    XDG_DATA_HOME: join(profile, 'data'),
    XDG_CACHE_HOME: join(profile, 'cache'),
    NO_AT_BRIDGE: '1',
  };
  const child = spawn(binary, args, { env, stdio: ['ignore', 'pipe', 'ignore'] });
  const firstInvokeMs = await new Promise((resolveMs, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`${binary}: no answer within 30 s`)), 30000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = /first-invoke-ms ([\d.]+)/.exec(out);
      if (match) {
        clearTimeout(timer);
        resolveMs(Number(match[1]));
      }
    });
    child.on('exit', () => reject(new Error(`${binary} ended before answering`)));
  });
  await new Promise((r) => setTimeout(r, idleMs));
  const pids = descendants(child.pid);
  const memory = memoryKiB(pids);
  child.removeAllListeners('exit');
  for (const pid of pids.reverse()) {
    try {
      process.kill(pid, 'SIGTERM');
    } catch {
      // already gone
    }
  }
  await new Promise((r) => setTimeout(r, 300));
  rmSync(profile, { recursive: true, force: true });
  return {
    firstInvokeMs,
    memoryMiB: memory.pss / 1024,
    ussMiB: memory.uss / 1024,
    processes: pids.length,
  };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// The contenders take turns (A, B, A, B, ...) so that the machine's state weighs on both alike.
const samples = Object.fromEntries(Object.keys(contenders).map((name) => [name, []]));
for (const contender of Object.values(contenders)) await measureOnce(contender); // warm the file cache
for (let i = 0; i < runs; i++) {
  for (const [name, contender] of Object.entries(contenders)) {
    samples[name].push(await measureOnce(contender));
  }
}
const results = {};
for (const [name, list] of Object.entries(samples)) {
  results[name] = {
    firstInvokeMs: median(list.map((s) => s.firstInvokeMs)),
    memoryMiB: median(list.map((s) => s.memoryMiB)),
    ussMiB: median(list.map((s) => s.ussMiB)),
    processes: median(list.map((s) => s.processes)),
  };
}

const app = results.tamrodel;
const bare = results['bare WebKitGTK'];
console.log(`start-up benchmark, median of ${runs} interleaved runs (after one warm-up run each)`);
console.log(
  'contender            first invoke (ms)   idle PSS (MiB)   idle USS (MiB)   processes',
);
for (const [name, r] of Object.entries(results)) {
  console.log(
    `${name.padEnd(20)} ${r.firstInvokeMs.toFixed(1).padStart(17)}   ${r.memoryMiB
      .toFixed(1)
      .padStart(14)}   ${r.ussMiB.toFixed(1).padStart(14)}   ${String(r.processes).padStart(9)}`,
  );
}
console.log(
  `ratio tamrodel / bare: start-up ${(app.firstInvokeMs / bare.firstInvokeMs).toFixed(2)}x, ` +
    `PSS ${(app.memoryMiB / bare.memoryMiB).toFixed(2)}x, USS ${(app.ussMiB / bare.ussMiB).toFixed(2)}x`,
);
