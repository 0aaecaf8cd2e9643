// A new version offered by the stand-in vendor service: the title bar's dot, the update dialog,
// the download into the application's private folder, and the handoff of the file to the
// desktop's handler for its type (a test handler registered in the profile's XDG folders).
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { chmodSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { seedCongregation, startVendorService } from '../stand-ins/vendor-service.mjs';
import {
  appTitle,
  existsSync,
  freshProfile,
  saveScreenshot,
  startApp,
  waitFor,
  waitForApp,
  windowExists,
} from './harness.mjs';

const PACKAGE_NAME = 'tamrodel_1.1.0_amd64.deb';
const DEB_TYPE = 'application/vnd.debian.binary-package';
const byText = (text) => By.xpath(`//*[normalize-space(text())='${text}']`);

/** Registers a desktop handler for Debian packages that only notes the path it was given. */
function installTestHandler(profile) {
  const handed = join(profile.root, 'handed-to-installer.txt');
  const script = join(profile.root, 'test-installer.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${handed}'\n`);
  chmodSync(script, 0o755);
  const applications = join(profile.env.XDG_DATA_HOME, 'applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, 'tamrodel-test-installer.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Test package installer',
      `Exec=${script} %f`,
      `MimeType=${DEB_TYPE};`,
      '',
    ].join('\n'),
  );
  writeFileSync(
    join(profile.env.XDG_CONFIG_HOME, 'mimeapps.list'),
    `[Default Applications]\n${DEB_TYPE}=tamrodel-test-installer.desktop\n`,
  );
  return handed;
}

describe('update offer', () => {
  let vendor;
  before(async () => {
    vendor = await startVendorService({ seed: true });
  });
  after(async () => vendor?.stop());

  test('the dot opens the dialog, the download lands privately and opens in the desktop handler', async () => {
    const bytes = Buffer.concat([Buffer.from('!<arch>\ndebian-binary   '), randomBytes(200_000)]);
    vendor.state.offerUpdate({
      origin: vendor.origin,
      version: '1.1.0',
      name: PACKAGE_NAME,
      bytes,
      release_notes: 'תיקוני באגים ושיפורי ביצועים',
      file_size: '195 KB',
    });
    const profile = freshProfile();
    const handed = installTestHandler(profile);
    const app = await startApp({ profile });
    const { driver } = app;
    try {
      await waitForApp(driver);
      await driver.wait(until.elementLocated(By.id('email')), 20000);
      await driver.findElement(By.id('email')).sendKeys(seedCongregation.email);
      await driver.findElement(By.id('password')).sendKeys(seedCongregation.password);
      await driver.findElement(By.xpath("//button[normalize-space()='התחבר']")).click();
      await driver.wait(until.elementLocated(By.css('.app-container')), 30000);

      const dot = await driver.wait(until.elementLocated(By.css('.title-bar__update-dot')), 20000);
      assert.equal(await dot.getAttribute('title'), 'גרסה חדשה זמינה: 1.1.0 - לחץ להורדה');
      await dot.click();
      await driver.wait(until.elementLocated(By.css('.update-modal')), 5000);
      // The dialog fades in: its text counts once it shows.
      await driver.wait(until.elementTextIs(driver.findElement(By.css('.update-version-badge')), 'גרסה 1.1.0'), 5000);
      await saveScreenshot(driver, 'update-dialog');

      // A failed download: the error phase lays out its two buttons as the first phase does.
      const buttonBoxes = () =>
        driver.executeScript(
          "return [...document.querySelectorAll('.update-btn')].map((b) => { const r = b.getBoundingClientRect(); return [Math.round(r.left), Math.round(r.width), Math.round(r.height), Math.round(r.top)]; })",
        );
      const [first, second] = await buttonBoxes();
      vendor.state.downloads.delete(PACKAGE_NAME);
      await driver.findElement(byText('הורד עכשיו')).click();
      await driver.wait(until.elementLocated(byText('נסה שוב')), 20000);
      await saveScreenshot(driver, 'update-dialog-error');
      const [retry, close] = await buttonBoxes();
      assert.deepEqual(
        [retry.slice(0, 3), close.slice(0, 3), retry[3] === close[3]],
        [first.slice(0, 3), second.slice(0, 3), true],
        'the error phase\'s buttons share one row at the first phase\'s sizes',
      );
      await driver.findElement(byText('נסה שוב')).click();
      vendor.state.downloads.set(PACKAGE_NAME, bytes);

      await driver.findElement(byText('הורד עכשיו')).click();
      await driver.wait(until.elementLocated(byText('ההורדה הושלמה!')), 20000);
      await saveScreenshot(driver, 'update-dialog-completed');
      const folder = join(profile.env.XDG_DATA_HOME, 'com.tamrodel.app', 'updates');
      const saved = join(folder, PACKAGE_NAME);
      assert.deepEqual(readFileSync(saved), bytes);
      assert.equal(statSync(folder).mode & 0o777, 0o700);
      assert.ok(
        vendor.requests.some((r) => r.path === `/downloads/${PACKAGE_NAME}` && r.status === 200),
        'the file came from the vendor service',
      );

      // The window closes while the click is handled, so the driver may lose its session.
      await driver
        .executeScript("setTimeout(() => [...document.querySelectorAll('button')].find((b) => b.textContent === 'התקן עכשיו').click(), 0)")
        .catch(() => {});
      await waitFor(() => existsSync(handed) && readFileSync(handed, 'utf8').trim() === saved, 10000, 'the handler');
      await waitFor(() => !windowExists(appTitle), 10000, 'the window to close');
    } finally {
      await app.stop();
    }
  });
});
