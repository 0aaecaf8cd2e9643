// Google sign-in, token refresh, Gmail and SMTP sending through the real window, against the
// loopback stand-ins of Google and of the SMTP relay. The profile's default browser is the
// desktop-browser stand-in, which follows the consent page's redirect to the host's callback.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { installTestBrowser } from '../stand-ins/desktop-browser.mjs';
import { startGoogleService, testAccount, testClient } from '../stand-ins/google-service.mjs';
import { startMailRelay, testSender } from '../stand-ins/mail-relay.mjs';
import { seedCongregation, startVendorService } from '../stand-ins/vendor-service.mjs';
import { freshProfile, invokeFromPage, saveScreenshot, startApp, waitForApp } from './harness.mjs';
import { signIn } from './signed-in.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const SENT = 'Email sent successfully!';

describe('Google sign-in and e-mail', () => {
  let google;
  let relay;
  let app;
  let browserLog;
  let tokens;
  const call = (cmd, args) => invokeFromPage(app.driver, cmd, args);

  before(async () => {
    google = await startGoogleService();
    relay = await startMailRelay();
    const profile = freshProfile();
    installTestBrowser(profile);
    browserLog = join(profile.root, 'browser.log');
    app = await startApp({
      profile,
      env: {
        GOOGLE_CLIENT_ID: testClient.id,
        GOOGLE_CLIENT_SECRET: testClient.secret,
        TAMRODEL_TEST_BROWSER_LOG: browserLog,
      },
    });
    await waitForApp(app.driver);
  });
  after(async () => {
    await app?.stop();
    await google?.stop();
    await relay?.stop();
  });

  test('a sign-in in the default browser answers the tokens and the account', async () => {
    // The keys are read in the page: WebDriver does not keep an object's key order.
    const answer = await app.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.__TAMRODEL_IPC__.invoke('start_google_oauth', { loginHint: arguments[0] }).then(
         (value) => done({ ok: true, value, keys: Object.keys(value) }),
         (error) => done({ ok: false, error }));`,
      testAccount.email,
    );
    assert.equal(answer.ok, true, answer.error);
    tokens = answer.value;
    assert.deepEqual(answer.keys, [
      'access_token',
      'refresh_token',
      'id_token',
      'expires_in',
      'email',
      'name',
    ]);
    assert.ok(google.accessTokens.has(tokens.access_token));
    assert.ok(google.refreshTokens.has(tokens.refresh_token));
    assert.equal(tokens.expires_in, 3599);
    assert.deepEqual([tokens.email, tokens.name], [testAccount.email, testAccount.name]);

    const [consent] = google.consents;
    assert.equal(consent.client_id, testClient.id);
    assert.equal(consent.login_hint, testAccount.email);
    assert.equal(consent.redirect_uri, 'http://localhost:3850/oauth/callback');
    // The browser was sent back to the host and shown success after the exchange.
    for (let i = 0; i < 100 && !existsSync(browserLog); i += 1) await sleep(50);
    const { visits } = JSON.parse(readFileSync(browserLog, 'utf8').trim().split('\n').pop());
    assert.equal(visits.length, 2);
    assert.match(visits[1].url, /^http:\/\/localhost:3850\/oauth\/callback\?code=/);
    assert.equal(visits[1].status, 200);
    assert.match(visits[1].page, /התחברות הצליחה!/);
  });

  test('a refresh answers a new access token or the token endpoint’s refusal', async () => {
    const cases = [
      [tokens.refresh_token, { ok: true }],
      [tokens.refresh_token, { ok: false, error: 'Token refresh failed: backend error' }, 500],
      ['1//revoked', { ok: false, error: /^Token refresh failed: .*invalid_grant/ }],
    ];
    for (const [refreshToken, expected, failure] of cases) {
      if (failure) google.failNext('/token', failure, 'backend error');
      const answer = await call('refresh_google_token', { refreshToken });
      assert.equal(answer.ok, expected.ok, JSON.stringify(answer));
      if (expected.ok) {
        assert.equal(answer.value.refresh_token, refreshToken);
        assert.ok(google.accessTokens.has(answer.value.access_token));
        assert.equal(answer.value.email, null);
      } else {
        assert.match(answer.error, expected.error instanceof RegExp ? expected.error : new RegExp(`^${expected.error}$`));
      }
    }
  });

  test('a Gmail message arrives with its Hebrew subject and names; injected headers are refused', async () => {
    const message = {
      accessToken: tokens.access_token,
      toEmail: 'david@example.org',
      toName: 'דוד כהן',
      subject: 'תזכורת תשלום - פרשת נח',
      body: '<p>שלום דוד, נשמח לתשלום.</p>',
      fromEmail: testAccount.email,
      fromName: testAccount.name,
    };
    assert.deepEqual(await call('send_email_gmail', message), { ok: true, value: SENT });
    assert.equal(google.messages.length, 1);
    const { parsed, raw } = google.messages[0];
    assert.equal(parsed.subject, message.subject);
    assert.deepEqual(parsed.to.value, [{ address: 'david@example.org', name: 'דוד כהן' }]);
    assert.deepEqual(parsed.from.value, [{ address: testAccount.email, name: testAccount.name }]);
    assert.equal(parsed.html.trim(), message.body);
    assert.doesNotMatch(raw, /ya29\./);

    const refused = [
      [{ toName: 'דוד\r\nBcc: all@example.org' }, 'Invalid recipient address: the name holds a line break'],
      [{ toEmail: 'david@example.org>, <all@example.org' }, 'Invalid recipient address: the address holds an angle bracket'],
      [{ subject: 'שלום\nBcc: all@example.org' }, 'Failed to build email: the subject holds a line break'],
    ];
    for (const [change, error] of refused) {
      assert.deepEqual(await call('send_email_gmail', { ...message, ...change }), { ok: false, error, type: 'string' });
    }
    assert.equal(google.messages.length, 1);

    const lapsed = await call('send_email_gmail', { ...message, accessToken: 'ya29.lapsed' });
    assert.match(lapsed.error, /^Gmail API error \(401 Unauthorized\): \{.*invalid authentication/);
  });

  test('SMTP sends over implicit TLS and tells a refused login', async () => {
    const config = { sender_email: testSender.email, sender_name: 'משרד בית הכנסת', app_password: testSender.password };
    const request = { to_email: 'david@example.org', to_name: 'דוד כהן', subject: 'קבלה', body: 'תודה רבה!\nשורה שנייה' };
    assert.deepEqual(await call('send_email', { config, request }), { ok: true, value: SENT });
    assert.equal(relay.messages.length, 1);
    const [sent] = relay.messages;
    assert.deepEqual([sent.from, sent.to], [testSender.email, ['david@example.org']]);
    assert.equal(sent.parsed.subject, 'קבלה');
    assert.deepEqual(sent.parsed.to.value, [{ address: 'david@example.org', name: 'דוד כהן' }]);
    assert.equal(sent.parsed.text.trim(), 'תודה רבה!\nשורה שנייה');
    assert.ok(sent.parsed.date instanceof Date);

    assert.deepEqual(await call('test_email_connection', { config }), { ok: true, value: 'Connection successful!' });
    const wrong = { ...config, app_password: 'wrong password' };
    const refusedSend = await call('send_email', { config: wrong, request });
    assert.match(refusedSend.error, /^Failed to send email: .*535/);
    assert.doesNotMatch(refusedSend.error, /wrong password/);
    const refusedCheck = await call('test_email_connection', { config: Object.values(wrong) });
    assert.match(refusedCheck.error, /^Connection failed: .*535/);
    assert.equal(relay.messages.length, 1);
  });
});

describe('a Gmail connection that Google stops accepting', () => {
  let google;
  let vendor;
  let app;

  before(async () => {
    google = await startGoogleService();
    vendor = await startVendorService({ seed: true });
    const profile = freshProfile();
    installTestBrowser(profile);
    app = await startApp({
      profile,
      env: { GOOGLE_CLIENT_ID: testClient.id, GOOGLE_CLIENT_SECRET: testClient.secret },
    });
    await signIn(app.driver, seedCongregation);
  });
  after(async () => {
    await app?.stop();
    await vendor?.stop();
    await google?.stop();
  });

  const gmailButton = By.css('.header-gmail-btn');
  const buttonReads = (label) => async () => (await app.driver.findElement(gmailButton).getText()).trim() === label;
  const renewals = () => google.requests.filter((r) => r.path === '/token' && r.body.includes('grant_type=refresh_token')).length;

  async function connectFromHeader() {
    const { driver } = app;
    await driver.wait(buttonReads('חבר Gmail'), 10000);
    await driver.findElement(gmailButton).click();
    await driver.wait(buttonReads('Gmail'), 20000);
  }

  async function openEmailSettings() {
    const { driver } = app;
    await driver.findElement(By.css('.title-bar__settings')).click();
    await driver.wait(until.elementLocated(By.xpath("//span[normalize-space()='תבנית הודעה']")), 10000).click();
    // The dialog asks for a web API key before a test message; Gmail carries it while connected.
    for (const [id, text] of [['settings-api-key', 're_unused'], ['settings-test-address', 'david@example.org']]) {
      const input = await driver.findElement(By.id(id));
      await input.clear();
      await input.sendKeys(text);
    }
  }

  /** Sends the settings' test message and answers the dialog's message once it shows `expected`. */
  async function sendTestMessage(expected) {
    const { driver } = app;
    await driver.findElement(By.xpath("//*[normalize-space()='שלח בדיקה']")).click();
    let shown = '';
    await driver
      .wait(async () => {
        const messages = await driver.findElements(By.css('.sync-message'));
        shown = messages.length ? await messages[0].getText() : shown;
        return shown === expected;
      }, 20000)
      .catch(() => assert.equal(shown, expected));
  }

  test('a refused token is renewed at the next message; a refused renewal offers a new sign-in', async () => {
    const { driver } = app;
    const sent = 'מייל בדיקה נשלח בהצלחה! בדוק את תיבת הדואר';
    const lapsed = 'פג תוקף ההרשאה. אנא התחבר מחדש ל-Gmail.';
    await connectFromHeader();
    await openEmailSettings();
    await sendTestMessage(sent);
    assert.equal(google.messages.length, 1);

    // Google stops accepting the access token long before its expiry.
    google.accessTokens.clear();
    await sendTestMessage(lapsed);
    assert.equal(renewals(), 0);
    await sendTestMessage(sent);
    assert.deepEqual([renewals(), google.messages.length], [1, 2]);

    // The grant is revoked: the refresh token is refused too.
    google.accessTokens.clear();
    google.refreshTokens.clear();
    await sendTestMessage(lapsed);
    await sendTestMessage('Gmail לא מחובר. אנא התחבר מחדש.');
    assert.equal(renewals(), 2);
    await driver.wait(buttonReads('חבר Gmail'), 10000);
    await driver.findElement(By.css('.sync-close')).click();
    await driver.wait(async () => (await driver.findElements(By.css('.sync-overlay'))).length === 0, 5000);
    await saveScreenshot(driver, 'gmail-reconnect-offered');

    await connectFromHeader();
    assert.equal(google.consents.length, 2);
    await openEmailSettings();
    await sendTestMessage(sent);
    assert.equal(google.messages.length, 3);
  });
});
