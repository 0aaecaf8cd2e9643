// Card-to-row benchmark of the purchase cart, through the real window with the test camera of
// the end-to-end tests (30 frames a second): from the moment a mitzva card appears before the
// camera to the moment its purchase shows in the cart (the item is added only once its row is
// committed), over 30 scans, step by step: the frame with the card taken by the scanner (seen),
// its code accepted (decoded), the cart's first command for it sent (routed), the purchase row's
// write answered (written) and the item in the cart (shown). Also the frames a second the page
// draws, on the dashboard alone and in the cart dialog with the camera running, and jsQR's decode
// time inside the page for one 1280x720 frame and for a 640x360 copy of it.
// BENCH_APP_BINARY runs another build of the application (e.g. an earlier commit's).
// Run through scripts/bench-scan.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { By, until } from 'selenium-webdriver';
import { seedCongregation, startVendorService } from '../../tests/stand-ins/vendor-service.mjs';
import { FRAME, installFakeCamera, qrCard, showCard } from '../../tests/e2e/fake-camera.mjs';
import { repoRoot, saveScreenshot, startApp, waitFor, waitForApp } from '../../tests/e2e/harness.mjs';

const SCANS = Number(process.env.BENCH_SCANS ?? 30);
const DECODES = 20;

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};
const figures = (values) =>
  `median ${percentile(values, 50).toFixed(1)} ms, p95 ${percentile(values, 95).toFixed(1)} ms, ` +
  `min ${Math.min(...values).toFixed(1)} ms, max ${Math.max(...values).toFixed(1)} ms (n=${values.length})`;

const sql = (driver, query) =>
  driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__TAMRODEL_IPC__.invoke(arguments[0], { db: 'sqlite:deveror.db', query: arguments[1], values: [] })
       .then(done, (error) => done({ error: String(error) }));`,
    query.trim().startsWith('SELECT') ? 'plugin:sql|select' : 'plugin:sql|execute',
    query,
  );

// The page's frames (animation frames), the camera's frames drawn and the scanner video's frames
// presented, over a few seconds.
const frameRates = (driver, seconds) =>
  driver.executeAsyncScript(
    `const [seconds, done] = arguments;
     const video = document.querySelector('.scanner-video-container video');
     const camera = window.__fakeCamera;
     let drawn = 0, presented = 0, stop = false;
     const onFrame = () => { drawn += 1; if (!stop) requestAnimationFrame(onFrame); };
     const onVideoFrame = () => { presented += 1; if (!stop) video.requestVideoFrameCallback(onVideoFrame); };
     requestAnimationFrame(onFrame);
     if (video && video.requestVideoFrameCallback) video.requestVideoFrameCallback(onVideoFrame);
     const cameraFrames = camera ? camera.frames : 0;
     const start = performance.now();
     setTimeout(() => {
       stop = true;
       const elapsed = (performance.now() - start) / 1000;
       done({
         page: drawn / elapsed,
         camera: camera ? (camera.frames - cameraFrames) / elapsed : null,
         video: video ? presented / elapsed : null,
       });
     }, seconds * 1000);`,
    seconds,
  );
const rate = (value) => (value === null || value === undefined ? '-' : value.toFixed(1));

const vendor = await startVendorService({ seed: true });
const app = await startApp({ binary: process.env.BENCH_APP_BINARY || undefined });
try {
  const { driver } = app;
  await waitForApp(driver);
  await driver.wait(until.elementLocated(By.xpath("//button[normalize-space()='התחבר']")), 20000);
  await driver.findElement(By.id('email')).sendKeys(seedCongregation.email);
  await driver.findElement(By.id('password')).sendKeys(seedCongregation.password);
  await driver.findElement(By.xpath("//button[normalize-space()='התחבר']")).click();
  await driver.wait(until.elementLocated(By.css('.app-container')), 30000);
  await waitFor(async () => (await sql(driver, 'SELECT COUNT(*) AS n FROM tickets'))?.[0]?.n === 7, 20000, 'the download');
  const values = Array.from({ length: SCANS }, (_, i) => `('MTZ-B${i + 1}', 'מצוות מדידה ${i + 1}', 10)`).join(', ');
  await sql(driver, `INSERT INTO tickets (code, name, price) VALUES ${values}`);

  // jsQR inside the page, on one full camera frame holding a card.
  const jsqrSource = readFileSync(join(repoRoot, 'node_modules/jsqr/dist/jsQR.js'), 'utf8');
  // The card drawn on a full camera frame, decoded from that frame and from the scanner's
  // downscaled copy of it.
  const decodeTimes = (width, height) =>
    driver.executeScript(
      `const [source, card, frameWidth, frameHeight, width, height, runs] = arguments;
       const holder = {};
       new Function('exports', 'module', 'define', source)(holder, undefined, undefined);
       const jsQR = holder.jsQR;
       const frame = document.createElement('canvas');
       frame.width = frameWidth; frame.height = frameHeight;
       const paint = frame.getContext('2d');
       paint.fillStyle = '#fff'; paint.fillRect(0, 0, frameWidth, frameHeight);
       const cell = Math.floor((frameHeight * 0.7) / (card.size + 8));
       const left = Math.floor((frameWidth - cell * card.size) / 2), top = Math.floor((frameHeight - cell * card.size) / 2);
       paint.fillStyle = '#000';
       for (let y = 0; y < card.size; y++) for (let x = 0; x < card.size; x++)
         if (card.bits[y * card.size + x]) paint.fillRect(left + x * cell, top + y * cell, cell, cell);
       const canvas = document.createElement('canvas');
       canvas.width = width; canvas.height = height;
       const context = canvas.getContext('2d', { willReadFrequently: true });
       const times = [];
       for (let i = 0; i < runs; i++) {
         const start = performance.now();
         context.drawImage(frame, 0, 0, width, height);
         const pixels = context.getImageData(0, 0, width, height);
         const code = jsQR(pixels.data, width, height, { inversionAttempts: 'dontInvert' });
         times.push(performance.now() - start);
         if (!code) return null;
       }
       return times;`,
      jsqrSource,
      qrCard('MTZ-B1'),
      FRAME.width,
      FRAME.height,
      width,
      height,
      DECODES,
    );
  const fullFrameMs = await decodeTimes(FRAME.width, FRAME.height);
  const scaledMs = await decodeTimes(640, 360);

  await installFakeCamera(driver);
  await driver.executeScript(`window.__pageErrors = [];
    const write = console.error.bind(console);
    console.error = (...parts) => { window.__pageErrors.push(parts.map(String).join(' ')); write(...parts); };`);
  const dashboardRates = await frameRates(driver, 3);
  await driver.wait(until.elementLocated(By.xpath("//button[contains(., 'התחל סריקה')]")), 20000).click();
  await driver.wait(until.elementLocated(By.xpath("//button[normalize-space()='אפשר']")), 10000).click();
  await showCard(driver, 'MBR-1');
  await driver.wait(until.elementLocated(By.css('.scanning-member-name')), 15000);
  await showCard(driver, null);
  await waitFor(
    () => driver.executeScript(
      "const v = document.querySelector('.scanner-video-container video'); return !!v && v.style.display === 'block';",
    ),
    10000,
    'the scanner',
  );
  const dialogRates = await frameRates(driver, 3);
  // Each added item: the time it showed, on the page's clock.
  await driver.executeScript(`
    window.__itemTimes = [];
    let count = document.querySelectorAll('.cart-item').length;
    new MutationObserver(() => {
      const now = document.querySelectorAll('.cart-item').length;
      if (now > count) window.__itemTimes.push(performance.now());
      count = now;
    }).observe(document.querySelector('.scanning-modal'), { childList: true, subtree: true });`);
  const cardToRow = [];
  const steps = { seen: [], decoded: [], routed: [], written: [], shown: [] };
  const scannerRunning = () =>
    driver.executeScript(
      "const v = document.querySelector('.scanner-video-container video'); return !!v && v.style.display === 'block';",
    );
  for (let i = 1; i <= SCANS; i++) {
    await showCard(driver, null);
    await waitFor(scannerRunning, 10000, 'the next scanner');
    await showCard(driver, `MTZ-B${i}`);
    const [shownAt, itemAt] = await waitFor(async () => {
      const [shown, times] = await driver.executeScript('return [window.__fakeCamera.shownAt, window.__itemTimes];');
      return times.length >= i ? [shown, times[i - 1]] : null;
    }, 15000, `scan ${i}`);
    cardToRow.push(itemAt - shownAt);
    const trace = await driver.executeScript(
      `const [shownAt, itemAt] = arguments;
       const decode = performance.getEntriesByName('scan-decode').find((entry) => entry.startTime >= shownAt);
       if (!decode) return null;
       const decodedAt = decode.startTime + decode.duration;
       // The page notes its last host commands: when each was sent and answered.
       const sent = (window.__tamrodelCommandTimes || []).filter((c) => c.sentAt >= decodedAt && c.sentAt <= itemAt);
       // The purchase goes as one batch (checked and written at once); a single insert in older builds.
       const write = sent.find((c) => c.cmd === 'plugin:sql|execute_batch' || c.what === 'INSERT INTO links' || !c.cmd.startsWith('plugin:sql|'));
       return {
         seen: decode.startTime,
         decoded: decodedAt,
         routed: sent.length ? sent[0].sentAt : null,
         written: write ? write.answeredAt : null,
       };`,
      shownAt,
      itemAt,
    );
    if (trace && trace.routed !== null && trace.written !== null) {
      steps.seen.push(trace.seen - shownAt);
      steps.decoded.push(trace.decoded - trace.seen);
      steps.routed.push(trace.routed - trace.decoded);
      steps.written.push(trace.written - trace.routed);
      steps.shown.push(itemAt - trace.written);
    }
  }
  const rows = await sql(driver, "SELECT COUNT(*) AS n FROM links l JOIN tickets t ON t.id = l.ticket_id WHERE t.code LIKE 'MTZ-B%'");
  console.log(`purchase rows written: ${rows[0].n} of ${SCANS}`);
  console.log(`card to row (mitzva card shown -> its purchase in the cart): ${figures(cardToRow)}`);
  if (steps.seen.length) {
    console.log('step by step (each from the end of the one before):');
    const labels = {
      seen: 'seen     card shown -> frame with it taken by the scanner',
      decoded: 'decoded  frame taken -> its code accepted',
      routed: 'routed   code accepted -> first command for it sent',
      written: 'written  first command sent -> purchase row write answered',
      shown: 'shown    row written -> item in the cart',
    };
    for (const [step, label] of Object.entries(labels)) console.log(`  ${label}: ${figures(steps[step])}`);
  } else {
    console.log('step by step: no decode marks in this build');
  }
  console.log(
    `frames a second, dashboard alone: page ${rate(dashboardRates.page)}, camera ${rate(dashboardRates.camera)}`,
  );
  console.log(
    `frames a second, cart dialog with the camera running: page ${rate(dialogRates.page)}, ` +
      `camera ${rate(dialogRates.camera)}, scanner video presented ${rate(dialogRates.video)}`,
  );
  for (const [label, times] of [[`${FRAME.width}x${FRAME.height} frame`, fullFrameMs], ['640x360 copy', scaledMs]]) {
    console.log(times ? `jsQR decode of a ${label} in the page (draw, read, decode): ${figures(times)}` : `jsQR did not decode the ${label}`);
  }
  console.log(`load average while running: ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')}`);
} catch (error) {
  await saveScreenshot(app.driver, 'bench-scan-failure');
  console.error('page errors:', await app.driver.executeScript('return window.__pageErrors ?? []').catch(() => []));
  throw error;
} finally {
  await app.stop();
  await vendor.stop();
}
