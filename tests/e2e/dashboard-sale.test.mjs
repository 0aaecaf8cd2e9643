// A sale from the dashboard through the real window: the cart opens from the table, a fake
// camera shows a member card and a mitzva card, and once the cart closes the table shows the
// purchase. Needs the real purchase cart dialog with its QR scanner.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import QRCode from 'qrcode';
import { By, until } from 'selenium-webdriver';
import { startVendorService } from '../stand-ins/vendor-service.mjs';
import { dashboardCongregation, signInToDashboard } from './dashboard-fixture.mjs';
import { saveScreenshot, startApp, waitFor, waitForApp } from './harness.mjs';

const CART_CLOSE = By.xpath(
  "//*[@role='dialog' or contains(@class, 'modal')]//button[normalize-space()='סגור' or @aria-label='סגור' or @title='סגור' or normalize-space()='×' or normalize-space()='✕']",
);

// The camera is a canvas stream showing one card at a time (jsQR decodes it inside the page).
const FAKE_CAMERA = `
  const canvas = document.createElement('canvas');
  canvas.width = 640;
  canvas.height = 480;
  const context = canvas.getContext('2d');
  let card = null;
  setInterval(() => {
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, 640, 480);
    if (card) context.drawImage(card, 170, 90, 300, 300);
  }, 50);
  window.__showCard = (dataUrl) => {
    const image = new Image();
    image.onload = () => (card = image);
    image.src = dataUrl;
  };
  MediaDevices.prototype.getUserMedia = async () => canvas.captureStream(20);
  MediaDevices.prototype.enumerateDevices = async () => [
    { deviceId: 'fake', groupId: 'fake', kind: 'videoinput', label: 'Fake camera' },
  ];`;

describe('a sale from the dashboard', () => {
  const { account } = dashboardCongregation();
  let vendor;
  let app;

  before(async () => {
    vendor = await startVendorService({ seed: { accounts: [account] } });
    app = await startApp();
    await waitForApp(app.driver);
    await signInToDashboard(app.driver, account);
  });
  after(async () => {
    await app?.stop();
    await vendor?.stop();
  });

  test('buys with the fake camera and the table shows the purchase after the cart closes', async () => {
    const { driver } = app;
    await driver.executeScript(FAKE_CAMERA);
    await driver.findElement(By.css('.scan-btn')).click();
    await driver.executeScript('window.__showCard(arguments[0])', await QRCode.toDataURL('MBR-5', { margin: 2, width: 300 }));
    await driver.wait(until.elementLocated(By.xpath("//*[contains(text(), 'ביטון')]")), 20000);
    await driver.executeScript('window.__showCard(arguments[0])', await QRCode.toDataURL('MTZ-2', { margin: 2, width: 300 }));
    await driver.wait(until.elementLocated(By.xpath("//*[contains(text(), 'הוצאת ספר תורה')]")), 20000);
    await saveScreenshot(driver, 'dashboard-cart');
    await driver.findElement(CART_CLOSE).click();

    await waitFor(
      async () =>
        (await driver.findElement(By.css('.table-count')).getText()) === '3 מתפללים • 4 מצוות • ₪680.5',
      10000,
      'the new purchase in the table',
    );
    const rows = await driver.executeScript(
      "return [...document.querySelectorAll('.data-table tbody tr')].map((row) => row.textContent)",
    );
    assert.ok(rows.some((row) => row.includes('שמואל ביטון') && row.includes('הוצאת ספר תורה₪150')));
  });
});
