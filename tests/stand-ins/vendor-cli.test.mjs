// The stand-in started by hand: seeded, it prints where it listens and the account to use.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { seedCongregation } from './vendor-service.mjs';

const script = fileURLToPath(new URL('./vendor-service.mjs', import.meta.url));

test('the seeded stand-in started from the command line serves the congregation', async () => {
  const child = spawn(process.execPath, [script, '--seed', '--port', '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  try {
    let printed = '';
    child.stdout.setEncoding('utf8');
    while (!printed.includes('Ctrl+C')) {
      const [chunk] = await once(child.stdout, 'data');
      printed += chunk;
    }
    const url = /listening on (http:\/\/127\.0\.0\.1:\d+\/api)/.exec(printed)[1];
    assert.ok(printed.includes(`${seedCongregation.email} / ${seedCongregation.password}`));
    assert.match(printed, /6 members, 7 mitzvot, 3 weeks, 9 purchases/);

    const res = await fetch(`${url}/auth.php?action=login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ email: seedCongregation.email, password: seedCongregation.password }),
    });
    assert.equal((await res.json()).success, true);
  } finally {
    child.kill('SIGTERM');
  }
  const [code] = await once(child, 'exit');
  assert.equal(code, 0);
});
