// The invoke round trip of a no-op command through the real host (the test build under
// WebKitWebDriver), next to the bare WebKit message round trip (build-test/bench/bare_roundtrip).
// Prints median and p99 of each over the same number of calls, and their ratio. Page timers tick
// in whole milliseconds here, so calls are timed in batches of 10 and each batch gives the
// per-call time of its calls; the mean over all calls is printed as well.
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { repoRoot, startApp, waitForApp } from '../tests/e2e/harness.mjs';

const calls = Number(process.argv[2] ?? 1000);

function stats(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
  return { median: at(0.5), p99: at(0.99), mean: times.reduce((a, b) => a + b, 0) / times.length };
}

async function hostTimes() {
  const app = await startApp();
  try {
    await waitForApp(app.driver);
    await app.driver.manage().setTimeouts({ script: 120000 });
    return JSON.parse(
      await app.driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         const count = arguments[0];
         (async () => {
           const invoke = window.__TAMRODEL_IPC__.invoke;
           for (let i = 0; i < 20; i++) await invoke('plugin:app|version', {});
           const times = [];
           for (let i = 0; i < count; i += 10) {
             const start = performance.now();
             for (let j = 0; j < 10; j++) await invoke('plugin:app|version', {});
             times.push((performance.now() - start) / 10);
           }
           done(JSON.stringify(times));
         })().catch((e) => done(JSON.stringify({ error: String(e) })));`,
        calls,
      ),
    );
  } finally {
    await app.stop();
  }
}

function bareTimes() {
  const run = spawnSync(join(repoRoot, 'build-test', 'bench', 'bare_roundtrip'), [String(calls)], {
    encoding: 'utf8',
    env: { ...process.env, NO_AT_BRIDGE: '1' },
  });
  if (run.status !== 0) throw new Error(`bare_roundtrip failed: ${run.stderr}`);
  return JSON.parse(run.stdout.trim().split('\n').pop());
}

const host = stats(await hostTimes());
const bare = stats(bareTimes());
const ms = (v) => `${v.toFixed(3)} ms`;
console.log(
  `invoke round trip per call, ${calls} calls of plugin:app|version (after 20 warm-up calls); ` +
    'host figures are per call, each the mean of a batch of 10 calls timed together',
);
const line = (name, v) =>
  console.log(`  ${name.padEnd(18)} median ${ms(v.median)}  p99 ${ms(v.p99)}  mean ${ms(v.mean)}`);
const ratio = (a, b) => (b > 0 ? `${(a / b).toFixed(2)}x` : 'n/a');
line('host invoke', host);
line('bare WebKit reply', bare);
console.log(
  `  ratio host/bare    median ${ratio(host.median, bare.median)}  p99 ${ratio(host.p99, bare.p99)}  mean ${ratio(host.mean, bare.mean)}`,
);
process.exit(0);
