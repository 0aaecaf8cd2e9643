// The vendor stand-in's sign-in protocol: login, automatic login, password reset, logout, the
// current user, and the bearer token that every other call needs.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { call, login } from './service-calls.mjs';
import { seedCongregation, serviceTexts, startVendorService } from './vendor-service.mjs';

const { email, password } = seedCongregation;

describe('vendor stand-in: sign-in', () => {
  let service;
  before(async () => {
    service = await startVendorService({ port: 0, seed: true });
  });
  after(() => service.stop());

  test('a login answers token, user and, only when remembered, a refresh token', async () => {
    const remembered = await login(service, { remember: true });
    assert.deepEqual(Object.keys(remembered), ['success', 'token', 'refresh_token', 'user']);
    assert.equal(remembered.success, true);
    assert.match(remembered.token, /^[0-9a-f]{64}$/);
    assert.match(remembered.refresh_token, /^[0-9a-f]{64}$/);
    assert.deepEqual(Object.keys(remembered.user), [
      'id',
      'email',
      'contact_name',
      'synagogue_name',
      'phone',
      'created_at',
    ]);
    assert.equal(remembered.user.email, email);
    assert.equal(remembered.user.synagogue_name, seedCongregation.synagogue_name);

    const plain = await login(service, { email: ' OFFICE@example.org ', remember: false });
    assert.equal(plain.success, true);
    assert.equal('refresh_token' in plain, false);
    assert.notEqual(plain.token, remembered.token);
  });

  test('refused logins answer their status and text', async () => {
    const cases = [
      {
        name: 'wrong password',
        body: { email, password: 'nope' },
        status: 401,
        error: serviceTexts.wrongCredentials,
      },
      {
        name: 'unknown address',
        body: { email: 'x@example.org', password },
        status: 401,
        error: serviceTexts.wrongCredentials,
      },
      {
        name: 'no password',
        body: { email, password: '' },
        status: 400,
        error: serviceTexts.credentialsRequired,
      },
      { name: 'not JSON', body: 'email=a', status: 400, error: serviceTexts.invalidJson },
    ];
    for (const c of cases) {
      const answer = await call(service, 'POST', 'auth.php?action=login', { body: c.body });
      assert.equal(answer.status, c.status, c.name);
      assert.deepEqual(answer.json, { success: false, error: c.error }, c.name);
    }
  });

  test('an automatic login replaces the refresh token and continues the session', async () => {
    const first = await login(service, { remember: true });
    const auto = await call(service, 'POST', 'auth.php?action=auto-login', {
      body: { refresh_token: first.refresh_token },
    });
    assert.equal(auto.status, 200);
    assert.deepEqual(Object.keys(auto.json), ['success', 'token', 'refresh_token', 'user']);
    assert.notEqual(auto.json.refresh_token, first.refresh_token);
    assert.equal(auto.json.user.id, first.user.id);

    const reused = await call(service, 'POST', 'auth.php?action=auto-login', {
      body: { refresh_token: first.refresh_token },
    });
    assert.equal(reused.status, 401);
    assert.deepEqual(reused.json, { success: false, error: serviceTexts.refreshTokenRefused });
    const missing = await call(service, 'POST', 'auth.php?action=auto-login', { body: {} });
    assert.equal(missing.json.error, serviceTexts.refreshTokenRefused);
  });

  test('a password reset answers alike for known and unknown addresses and is recorded', async () => {
    for (const address of [email, 'nobody@example.org']) {
      const answer = await call(service, 'POST', 'auth.php?action=forgot-password', {
        body: { email: address },
      });
      assert.deepEqual([answer.status, answer.json], [200, { success: true }]);
    }
    assert.deepEqual(
      service.state.passwordResets.slice(-2).map((r) => r.email),
      [email, 'nobody@example.org'],
    );
    const bad = await call(service, 'POST', 'auth.php?action=forgot-password', {
      body: { email: 'no-at-sign' },
    });
    assert.deepEqual([bad.status, bad.json.error], [400, serviceTexts.emailRequired]);
    // the password is unchanged
    assert.equal((await login(service)).success, true);
  });

  test('me answers the user; logout ends the session with its refresh token', async () => {
    const session = await login(service, { remember: true });
    const me = await call(service, 'GET', 'auth.php?action=me', { token: session.token });
    assert.deepEqual(me.json, { success: true, user: session.user });

    const other = await login(service);
    const out = await call(service, 'POST', 'auth.php?action=logout', { token: session.token });
    assert.deepEqual(out.json, { success: true });
    const after = await call(service, 'GET', 'auth.php?action=me', { token: session.token });
    assert.deepEqual(
      [after.status, after.json],
      [401, { success: false, error: serviceTexts.tokenRequired }],
    );
    const auto = await call(service, 'POST', 'auth.php?action=auto-login', {
      body: { refresh_token: session.refresh_token },
    });
    assert.equal(auto.status, 401);
    // another session of the same account stays signed in
    assert.equal(
      (await call(service, 'GET', 'auth.php?action=me', { token: other.token })).status,
      200,
    );
  });

  test('every call but login, automatic login, password reset and label PDFs needs the token', async () => {
    const { token } = await login(service);
    const guarded = [
      ['POST', 'auth.php?action=logout'],
      ['GET', 'auth.php?action=me'],
      ['GET', 'sync.php'],
      ['POST', 'sync.php'],
      ['POST', 'members.php'],
      ['PUT', 'members.php?id=101'],
      ['DELETE', 'members.php?id=101'],
      ['POST', 'tickets.php'],
      ['PUT', 'tickets.php?id=201'],
      ['DELETE', 'tickets.php?id=201'],
      ['GET', 'email-templates.php?key=payment_reminder'],
      ['GET', 'updates.php?action=check'],
      ['POST', 'updates.php?action=dismiss'],
      ['POST', 'updates.php?action=report'],
    ];
    const wrongCredentials = [
      {},
      { token: 'f'.repeat(64) },
      { headers: { Authorization: `Basic ${token}` } },
      { headers: { Authorization: token } },
    ];
    for (const [method, path] of guarded) {
      for (const credentials of wrongCredentials) {
        const body = method === 'POST' || method === 'PUT' ? {} : undefined;
        const answer = await call(service, method, path, { ...credentials, body });
        assert.equal(answer.status, 401, `${method} ${path}`);
        assert.deepEqual(answer.json, { success: false, error: serviceTexts.tokenRequired });
      }
    }
    // nothing was changed by the refused calls
    assert.equal(service.state.dataFor(email).members.length, 6);
    const open = await call(service, 'POST', 'generate-labels-pdf.php', {
      body: {
        items: [{ name: 'x', code: 'MBR-1', serialNumber: 1, isMitzva: false, position: 1 }],
        startPosition: 1,
        type: 'members',
      },
    });
    assert.equal(open.status, 200);
  });

  test('a token of one account never reaches another account', async () => {
    service.state.addAccount({
      email: 'second@example.org',
      password: 'second-pass',
      synagogue_name: 'שני',
    });
    const second = await login(service, { email: 'second@example.org', password: 'second-pass' });
    const data = await call(service, 'GET', 'sync.php', { token: second.token });
    assert.deepEqual(
      [data.json.data.members, data.json.data.tickets, data.json.data.links, data.json.data.weeks],
      [[], [], [], []],
    );
    const del = await call(service, 'DELETE', 'members.php?id=101', { token: second.token });
    assert.equal(del.status, 404);
    assert.equal(service.state.dataFor(email).members.length, 6);
  });
});
