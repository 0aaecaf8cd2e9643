// Signing in through the login screen, and a suite that runs signed in to the vendor stand-in.
import { after, before } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { startVendorService } from '../stand-ins/vendor-service.mjs';
import { startApp, waitForApp } from './harness.mjs';

export const LOGIN_BUTTON = By.xpath("//button[normalize-space()='התחבר']");

/** Signs in with the account's e-mail and password, then waits for `readyCss` in the page. */
export async function signIn(driver, account, readyCss = '.app-container') {
  await waitForApp(driver);
  const login = await driver.wait(until.elementLocated(LOGIN_BUTTON), 20000);
  await driver.findElement(By.id('email')).sendKeys(account.email);
  await driver.findElement(By.id('password')).sendKeys(account.password);
  await login.click();
  await driver.wait(until.elementLocated(By.css(readyCss)), 30000);
}

/**
 * Registers the suite's hooks: before it, the vendor stand-in seeded with `seed` and the
 * application signed in as `account`; after it, both stopped. Answers the object that holds
 * `vendor` and `app` once the suite runs.
 */
export function signedInSuite({ seed, account, readyCss }) {
  const suite = {};
  before(async () => {
    suite.vendor = await startVendorService({ seed });
    suite.app = await startApp();
    await signIn(suite.app.driver, account, readyCss);
  });
  after(async () => {
    await suite.app?.stop();
    await suite.vendor?.stop();
  });
  return suite;
}

/**
 * Registers the suite's hooks for tests that start their own applications: before it, the vendor
 * stand-in seeded with `seed`; after it, every application pushed to `apps` and the stand-in
 * stopped. Answers the object that holds `vendor` and `apps`.
 */
export function vendorSuite(seed) {
  const suite = { vendor: null, apps: [] };
  before(async () => {
    suite.vendor = await startVendorService({ seed });
  });
  after(async () => {
    for (const app of suite.apps) await app.stop();
    await suite.vendor?.stop();
  });
  return suite;
}
