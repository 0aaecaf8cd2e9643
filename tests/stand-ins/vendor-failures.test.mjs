// The vendor stand-in's controls: failures on request, the record of requests, the label PDF
// and the cross-origin answers the page's own fetch needs.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { call, login } from './service-calls.mjs';
import { seedCongregation, serviceTexts, startVendorService } from './vendor-service.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const settlesWithin = (promise, ms) =>
  Promise.race([promise.then(() => true), sleep(ms).then(() => false)]);

describe('vendor stand-in: failures on request', () => {
  let service;
  let token;
  before(async () => {
    service = await startVendorService({ port: 0, seed: true });
    token = (await login(service)).token;
  });
  beforeEach(() => service.clearFailures());
  after(() => service.stop());

  test('a status failure answers in place of the service and is used up', async () => {
    const cases = [
      [
        {},
        500,
        'application/json; charset=utf-8',
        JSON.stringify({ success: false, error: serviceTexts.injectedFailure }),
      ],
      [
        { status: 503, body: { success: false, error: 'תחזוקה' } },
        503,
        'application/json; charset=utf-8',
        '{"success":false,"error":"תחזוקה"}',
      ],
      [
        { status: 200, body: '<html><body>gateway</body></html>' },
        200,
        'text/html; charset=utf-8',
        '<html><body>gateway</body></html>',
      ],
      [{ status: 200, body: null }, 200, null, ''],
      [{ status: 204, body: null }, 204, null, ''],
      [
        { mode: 'malformed-json' },
        200,
        'application/json; charset=utf-8',
        '{"success": true, "data": {"mem',
      ],
    ];
    for (const [rule, status, contentType, text] of cases) {
      service.failNext({ path: 'sync.php', ...rule });
      const answer = await call(service, 'GET', 'sync.php', { token });
      assert.deepEqual(
        [answer.status, answer.headers.get('content-type'), answer.text],
        [status, contentType, text],
        JSON.stringify(rule),
      );
      const next = await call(service, 'GET', 'sync.php', { token });
      assert.equal(next.json.success, true, 'the rule is used up');
    }
  });

  test('rules match by endpoint, method and action, and last for `times` requests', async () => {
    service.failNext({
      path: '/api/updates.php',
      method: 'get',
      action: 'check',
      status: 502,
      times: 2,
    });
    const post = await call(service, 'POST', 'updates.php?action=report', {
      token,
      body: { version: '1.0.0' },
    });
    assert.equal(post.status, 200);
    const me = await call(service, 'GET', 'auth.php?action=me', { token });
    assert.equal(me.status, 200);
    const headers = { 'X-App-Version': '1.0.0' };
    const statuses = [];
    for (let i = 0; i < 3; i++)
      statuses.push(
        (await call(service, 'GET', 'updates.php?action=check', { token, headers })).status,
      );
    assert.deepEqual(statuses, [502, 502, 200]);
  });

  test('a refused request does not take effect unless the rule says it does', async () => {
    const members = () => service.state.dataFor(seedCongregation.email).members.length;
    const count = members();
    service.failNext({ path: 'members.php', status: 500 });
    await call(service, 'POST', 'members.php', {
      token,
      body: { first_name: 'א', last_name: 'ב' },
    });
    assert.equal(members(), count);
    service.failNext({ path: 'members.php', status: 500, apply: true });
    const lost = await call(service, 'POST', 'members.php', {
      token,
      body: { first_name: 'ג', last_name: 'ד' },
    });
    assert.equal(lost.status, 500);
    assert.equal(members(), count + 1);
  });

  test('a hung request never answers; stop() ends it', async () => {
    const hung = await startVendorService({ port: 0, seed: true });
    const hungToken = (await login(hung)).token;
    hung.failNext({ path: 'sync.php', mode: 'hang' });
    const started = Date.now();
    await assert.rejects(
      call(hung, 'GET', 'sync.php', { token: hungToken, signal: AbortSignal.timeout(300) }),
      { name: 'TimeoutError' },
    );
    assert.ok(Date.now() - started >= 290);
    const received = hung.requests.at(-1);
    assert.deepEqual(
      [received.endpoint, received.status, received.answeredAt],
      ['sync.php', null, null],
    );

    hung.failNext({ mode: 'hang' });
    const pending = call(hung, 'GET', 'auth.php?action=me', { token: hungToken });
    await sleep(100);
    await hung.stop();
    await assert.rejects(pending);
  });

  test('a stalled body: the headers arrive at once, the body only later', async () => {
    service.failNext({ path: 'sync.php', mode: 'stall-body', releaseAfterMs: 400 });
    const started = Date.now();
    const res = await fetch(`${service.url}/sync.php`, {
      headers: { Authorization: `Bearer ${token}` },
    });
    assert.ok(Date.now() - started < 300, 'headers arrive before the body');
    assert.equal(res.status, 200);
    const body = res.json();
    assert.equal(await settlesWithin(body, 150), false);
    const json = await body;
    assert.ok(Date.now() - started >= 390);
    assert.equal(json.data.members.length > 0, true);
  });

  test('a stalled body without release stays withheld', async () => {
    const stalled = await startVendorService({ port: 0, seed: true });
    const stalledToken = (await login(stalled)).token;
    stalled.failNext({ path: 'auth.php', action: 'me', mode: 'stall-body' });
    const res = await fetch(`${stalled.url}/auth.php?action=me`, {
      headers: { Authorization: `Bearer ${stalledToken}` },
    });
    assert.equal(res.status, 200);
    const text = res.text();
    assert.equal(await settlesWithin(text, 300), false);
    await stalled.stop();
    await assert.rejects(text);
  });

  test('a delayed answer comes after the delay and takes effect', async () => {
    service.failNext({ path: 'tickets.php', mode: 'delay', delayMs: 300 });
    const started = Date.now();
    const answer = await call(service, 'POST', 'tickets.php', {
      token,
      body: { name: 'מאוחר', price: 1 },
    });
    assert.ok(Date.now() - started >= 290);
    assert.equal(answer.status, 201);
    assert.equal(service.state.dataFor(seedCongregation.email).tickets.at(-1).name, 'מאוחר');
    const record = service.requests.at(-1);
    assert.ok(record.answeredAt - record.receivedAt >= 290);
  });

  test('an unknown mode is refused when the rule is given', () => {
    assert.throws(() => service.failNext({ mode: 'explode' }), /unknown failure mode/);
  });
});

describe('vendor stand-in: request record, labels and cross-origin answers', () => {
  let service;
  before(async () => {
    service = await startVendorService({ port: 0, seed: true });
  });
  after(() => service.stop());

  test('every request is recorded with method, path, query, headers and parsed body', async () => {
    const { token } = await login(service);
    await call(service, 'PUT', 'members.php?id=102', {
      token,
      body: { first_name: 'יצחק', last_name: 'כהן' },
      headers: { 'X-Extra': 'one' },
    });
    await call(service, 'POST', 'auth.php?action=logout', { token });
    await call(service, 'GET', 'nothing-here.php');
    await call(service, 'POST', 'sync.php', {
      token,
      body: 'plain text',
      headers: { 'Content-Type': 'text/plain' },
    });

    const [loginRecord, put, logout, unknown, text] = service.requests.slice(-5);
    assert.deepEqual(
      [
        loginRecord.method,
        loginRecord.path,
        loginRecord.endpoint,
        loginRecord.query,
        loginRecord.body,
      ],
      [
        'POST',
        '/api/auth.php',
        'auth.php',
        { action: 'login' },
        { email: seedCongregation.email, password: seedCongregation.password, remember_me: false },
      ],
    );
    assert.deepEqual(
      [put.method, put.query, put.body],
      ['PUT', { id: '102' }, { first_name: 'יצחק', last_name: 'כהן' }],
    );
    assert.equal(put.headers.authorization, `Bearer ${token}`);
    assert.equal(put.headers['content-type'], 'application/json');
    assert.equal(put.headers['x-extra'], 'one');
    assert.deepEqual([logout.body, logout.headers['content-type']], [null, undefined]);
    assert.equal(unknown.endpoint, 'nothing-here.php');
    assert.equal(text.body, 'plain text');
    assert.ok(service.requests.every((r) => r.answeredAt >= r.receivedAt));
    assert.deepEqual(
      // the last upload came after the logout: its token was no longer accepted
      [loginRecord.status, put.status, logout.status, unknown.status, text.status],
      [200, 200, 200, 404, 401],
    );
  });

  test('unknown endpoints answer 404 in JSON', async () => {
    for (const path of ['nothing.php', '../auth.php']) {
      const answer = await call(service, 'GET', path);
      assert.deepEqual(
        [answer.status, answer.json],
        [404, { success: false, error: serviceTexts.notFound }],
      );
    }
  });

  test('the label PDF is a valid PDF with one page per sheet', async () => {
    const item = (position, code) => ({
      name: 'אברהם לוי',
      code,
      serialNumber: 1,
      isMitzva: false,
      position,
    });
    const res = await fetch(`${service.url}/generate-labels-pdf.php`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        items: [item(31, 'MBR-1'), item(32, 'MBR-(2)'), item(33, 'MBR-3')],
        startPosition: 31,
        type: 'members',
      }),
    });
    assert.equal(res.status, 200);
    assert.equal(res.headers.get('content-type'), 'application/pdf');
    const pdf = Buffer.from(await res.arrayBuffer()).toString('latin1');
    assert.ok(pdf.startsWith('%PDF-1.4\n') && pdf.endsWith('%%EOF\n'));
    assert.match(pdf, /\/Type \/Pages \/Kids \[\d+ 0 R \d+ 0 R\] \/Count 2/);
    assert.match(pdf, /\(MBR-\\\(2\\\)\) Tj/);
    // the cross-reference table points at every object
    const xrefAt = Number(/startxref\n(\d+)\n/.exec(pdf)[1]);
    assert.ok(pdf.startsWith('xref\n', xrefAt));
    const entries = pdf
      .slice(xrefAt)
      .split('\n')
      .slice(3)
      .filter((l) => / 00000 n $/.test(l));
    entries.forEach((line, i) =>
      assert.ok(pdf.startsWith(`${i + 1} 0 obj\n`, Number(line.slice(0, 10))), `object ${i + 1}`),
    );
    // stream lengths are exact
    for (const [, length, content] of pdf.matchAll(
      /<< \/Length (\d+) >>\nstream\n([\s\S]*?)\nendstream/g,
    )) {
      assert.equal(Buffer.byteLength(content, 'latin1'), Number(length));
    }
  });

  test('a malformed label job is refused in JSON', async () => {
    const good = { name: 'x', code: 'MTZ-1', serialNumber: 1, isMitzva: true, position: 1 };
    const bodies = [
      { items: [], startPosition: 1, type: 'mitzvot' },
      { items: [good], startPosition: 1, type: 'other' },
      { items: [{ ...good, position: 0 }], startPosition: 1, type: 'mitzvot' },
      { items: [{ ...good, code: 5 }], startPosition: 1, type: 'mitzvot' },
      'not json',
    ];
    for (const body of bodies) {
      const answer = await call(service, 'POST', 'generate-labels-pdf.php', { body });
      assert.equal(answer.status, 400);
      assert.match(answer.headers.get('content-type'), /application\/json/);
      assert.deepEqual(answer.json, { success: false, error: serviceTexts.labelsInvalid });
    }
  });

  test('a cross-origin preflight is admitted and every answer carries the origin header', async () => {
    const preflight = await fetch(`${service.url}/generate-labels-pdf.php`, {
      method: 'OPTIONS',
      headers: {
        Origin: 'tamrodel://localhost',
        'Access-Control-Request-Method': 'POST',
        'Access-Control-Request-Headers': 'content-type',
      },
    });
    assert.equal(preflight.status, 204);
    assert.equal(preflight.headers.get('access-control-allow-origin'), '*');
    assert.match(preflight.headers.get('access-control-allow-headers'), /Content-Type/);
    assert.match(preflight.headers.get('access-control-allow-methods'), /POST/);
    const refused = await call(service, 'GET', 'sync.php');
    assert.equal(refused.headers.get('access-control-allow-origin'), '*');
  });
});
