// Loaded before every end-to-end test file (scripts/run-e2e): when a test fails, says what each
// running application was last asked, shows the end of its log and keeps a picture of its window,
// so a failure on a machine we cannot watch can still be read.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach } from 'node:test';
import { artifactsDir, liveApps, within } from './harness.mjs';

// Lines WebKit's media stack prints on every camera frame here; they say nothing about a failure.
const NOISE = [/GL video sink/, /WebVTT encoder/, /automatic-eos/, /^\s*$/];

afterEach(async (t) => {
  if (t.passed) return;
  for (const app of liveApps) {
    const tail = app
      .log()
      .split('\n')
      .filter((line) => !NOISE.some((noise) => noise.test(line)))
      .slice(-30);
    console.error(
      [`--- "${t.name}" failed; the last commands sent to the application:`, ...app.recentCommands,
        '--- the end of its log:', ...tail, '---'].join('\n'),
    );
    const png = await within(app.driver.takeScreenshot(), 5000);
    if (png) {
      mkdirSync(artifactsDir, { recursive: true });
      writeFileSync(join(artifactsDir, `failed-${t.name.replace(/[^\p{L}\p{N}]+/gu, '-').slice(0, 80)}.png`), Buffer.from(png, 'base64'));
    }
  }
});
