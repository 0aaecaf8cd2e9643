// The bridge under sustained load in the real window: many thousands of concurrent calls that mix
// task commands, HTTP transfers (some slow, cut short or cancelled), SQL reads and writes and
// window-thread commands, with page reloads in the middle. The process stays alive and every call
// of a page that stays is answered. A test build aborts on any reply or shell object released
// off the window's thread, so a lost race fails here every time it happens.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { finishLoad, startLoad, startLoadServer } from './bridge-load.mjs';
import { invokeFromPage, sleep, startApp, waitForApp } from './harness.mjs';

describe('the bridge under sustained load', () => {
  let server;
  let app;
  before(async () => {
    server = await startLoadServer();
    app = await startApp();
    await waitForApp(app.driver);
  });
  after(async () => {
    await app?.stop();
    await server?.stop();
  });

  test('every call is answered, through reloads, and the process lives', async () => {
    const { driver } = app;
    const answered = [];
    for (const [round, total] of [12000, 4000, 12000].entries()) {
      await startLoad(driver, { base: server.base, total, concurrency: 300, seed: round + 1 });
      if (round === 1) {
        // A reload while thousands of calls are under way: their page is gone, the host is not.
        await sleep(800);
        await driver.navigate().refresh();
        await waitForApp(driver);
        continue;
      }
      const tally = await finishLoad(driver, 120000);
      assert.ok(tally?.done, `round ${round} finished: ${JSON.stringify(tally)}`);
      assert.equal(tally.hung, 0, 'no call waits for its answer');
      assert.equal(tally.answered, tally.sent, 'every call is answered');
      answered.push(tally.sent);
    }
    assert.ok(answered[0] + answered[1] >= 24000, `calls answered: ${answered}`);
    const version = await invokeFromPage(driver, 'plugin:app|version');
    assert.equal(version.ok, true, 'the host still answers');
  });
});
