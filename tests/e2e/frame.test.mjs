// The boot, the login screen and the frame through the real window, against the stand-in
// vendor service on its fixed loopback address.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { seedCongregation, startVendorService } from '../stand-ins/vendor-service.mjs';
import {
  appTitle,
  freshProfile,
  saveScreenshot,
  sleep,
  startApp,
  waitFor,
  waitForApp,
  windowExists,
} from './harness.mjs';

const LOGIN_BUTTON = By.xpath("//button[normalize-space()='התחבר']");

async function waitForText(driver, text, timeout = 20000) {
  return driver.wait(until.elementLocated(By.xpath(`//*[contains(text(), '${text}')]`)), timeout);
}

async function typeInto(driver, id, text) {
  const input = await driver.findElement(By.id(id));
  await input.clear();
  await input.sendKeys(text);
}

function windowState() {
  const list = spawnSync('wmctrl', ['-l'], { encoding: 'utf8' }).stdout ?? '';
  const line = list.split('\n').find((entry) => entry.endsWith(appTitle));
  if (!line) return '';
  const id = line.split(/\s+/)[0];
  return spawnSync('xprop', ['-id', id, '_NET_WM_STATE'], { encoding: 'utf8' }).stdout ?? '';
}

describe('login and frame', () => {
  let vendor;
  before(async () => {
    vendor = await startVendorService({ seed: true });
  });
  after(async () => vendor?.stop());

  test('first start shows the login screen; a wrong password shows the service error', async () => {
    const app = await startApp();
    try {
      await waitForApp(app.driver);
      await app.driver.wait(until.elementLocated(LOGIN_BUTTON), 20000);
      await saveScreenshot(app.driver, 'login-screen');
      await typeInto(app.driver, 'email', seedCongregation.email);
      await typeInto(app.driver, 'password', 'wrong password');
      await app.driver.findElement(LOGIN_BUTTON).click();
      const message = await app.driver.wait(until.elementLocated(By.css('.message-text.error')), 20000);
      assert.equal(await message.getText(), 'אימייל או סיסמה שגויים');
    } finally {
      await app.stop();
    }
  });

  test('a remembered sign-in survives a restart and the frame shows the synagogue', async () => {
    const profile = freshProfile();
    const first = await startApp({ profile });
    try {
      await waitForApp(first.driver);
      await first.driver.wait(until.elementLocated(LOGIN_BUTTON), 20000);
      await typeInto(first.driver, 'email', seedCongregation.email);
      await typeInto(first.driver, 'password', seedCongregation.password);
      await first.driver.findElement(By.css('.login-remember')).click();
      await first.driver.findElement(LOGIN_BUTTON).click();
      await first.driver.wait(until.elementLocated(By.css('.app-container')), 30000);
    } finally {
      await first.stop();
    }

    const second = await startApp({ profile });
    try {
      await waitForApp(second.driver);
      await second.driver.wait(until.elementLocated(By.css('.app-container')), 30000);
      // Narrow windows show the user bar with the synagogue's name.
      await second.driver.manage().window().setRect({ width: 700, height: 800 });
      const synagogue = await second.driver.wait(until.elementLocated(By.css('.user-info-bar__synagogue')), 10000);
      assert.equal(await synagogue.getText(), seedCongregation.synagogue_name);
      await saveScreenshot(second.driver, 'frame');
      // No password was stored in the clear anywhere in the profile.
      const grep = spawnSync('grep', ['-rl', seedCongregation.password, profile.root], { encoding: 'utf8' });
      assert.equal(grep.stdout.trim(), '', 'the password appears in the profile');
    } finally {
      await second.stop();
    }
  });
});

describe('title bar on the real window', () => {
  let vendor;
  before(async () => {
    vendor = await startVendorService({ seed: true });
  });
  after(async () => vendor?.stop());

  test('minimises, maximises, restores and closes the window', async () => {
    const app = await startApp();
    await waitForApp(app.driver);
    await app.driver.wait(until.elementLocated(LOGIN_BUTTON), 20000);
    await typeInto(app.driver, 'email', seedCongregation.email);
    await typeInto(app.driver, 'password', seedCongregation.password);
    await app.driver.findElement(LOGIN_BUTTON).click();
    await app.driver.wait(until.elementLocated(By.css('.app-container')), 30000);

    const isMaximized = () =>
      app.driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
        window.__TAMRODEL_IPC__.invoke('plugin:window|is_maximized', { label: 'main' }).then(done, () => done(null));`);
    await app.driver.findElement(By.css('.title-bar__maximize')).click();
    await waitFor(async () => (await isMaximized()) === true, 5000, 'a maximised window');
    await app.driver.findElement(By.css('.title-bar__maximize')).click();
    await waitFor(async () => (await isMaximized()) === false, 5000, 'a restored window');

    await app.driver.findElement(By.css('.title-bar__minimize')).click();
    await waitFor(() => windowState().includes('_NET_WM_STATE_HIDDEN'), 5000, 'a minimised window');

    // The window closes while the script runs, so the driver may lose its session here.
    await app.driver
      .executeScript("setTimeout(() => document.querySelector('.title-bar__close').click(), 0)")
      .catch(() => {});
    await waitFor(() => !windowExists(appTitle), 10000, 'the window to close');
    await app.stop();
  });
});

/** Waits for the database error screen; answers its retry button. */
async function databaseErrorScreen(driver) {
  await waitForApp(driver);
  const title = await waitForText(driver, 'שגיאה באתחול מסד הנתונים');
  assert.equal(await title.getAttribute('class'), 'app-error-title');
  const retry = await driver.findElement(By.css('.app-error-container .btn.btn-primary'));
  assert.equal(await retry.getText(), 'נסה שוב');
  return retry;
}

describe('database failure', () => {
  test('shows the error screen and its retry button', async () => {
    const profile = freshProfile();
    mkdirSync(profile.configDir, { recursive: true });
    // A view where the week table should be: the start-up migration cannot complete.
    const sqlite = spawnSync('sqlite3', [join(profile.configDir, 'deveror.db'), 'CREATE VIEW weeks AS SELECT 1 AS id;'], {
      encoding: 'utf8',
    });
    assert.equal(sqlite.status, 0, sqlite.stderr);
    const app = await startApp({ profile });
    try {
      const retry = await databaseErrorScreen(app.driver);
      await saveScreenshot(app.driver, 'database-error');
      await retry.click();
      await sleep(500);
      await waitForText(app.driver, 'שגיאה באתחול מסד הנתונים');
    } finally {
      await app.stop();
    }
  });

  test('a file that is not a database opens the window on the error screen and is kept as it was', async () => {
    const profile = freshProfile();
    mkdirSync(profile.configDir, { recursive: true });
    const file = join(profile.configDir, 'deveror.db');
    const garbage = Buffer.concat([Buffer.from('not a database\n'), randomBytes(8192)]);
    writeFileSync(file, garbage);
    const app = await startApp({ profile });
    try {
      await databaseErrorScreen(app.driver);
      await saveScreenshot(app.driver, 'database-not-a-database');
    } finally {
      await app.stop();
    }
    assert.ok(readFileSync(file).equals(garbage), 'the damaged file is kept byte for byte');
  });
});
