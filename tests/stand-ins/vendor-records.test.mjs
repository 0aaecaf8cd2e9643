// The vendor stand-in's write-through records (members.php, tickets.php), its templates and its
// update check.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { call, login } from './service-calls.mjs';
import { seedCongregation, serviceTexts, startVendorService } from './vendor-service.mjs';

const MEMBER_KEYS = [
  'id',
  'code',
  'first_name',
  'last_name',
  'phone',
  'email',
  'notes',
  'notification_preferences',
  'created_at',
  'updated_at',
];
const TICKET_KEYS = [
  'id',
  'code',
  'name',
  'price',
  'notes',
  'created_at',
  'available_on_holidays',
  'holidays_only',
];
const TIMESTAMP = /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/;

describe('vendor stand-in: members, mitzvot, templates and updates', () => {
  let service;
  let token;
  const data = () => service.state.dataFor(seedCongregation.email);
  before(async () => {
    service = await startVendorService({ port: 0, seed: true });
    token = (await login(service)).token;
  });
  after(() => service.stop());

  test('members: create, update and delete answer the record as stored', async () => {
    const created = await call(service, 'POST', 'members.php', {
      token,
      body: { first_name: 'אליהו', last_name: 'חדד', email: 'eli@example.org' },
    });
    assert.equal(created.status, 201);
    assert.deepEqual(Object.keys(created.json), ['success', 'member']);
    const member = created.json.member;
    assert.deepEqual(Object.keys(member), MEMBER_KEYS);
    assert.equal(member.code, 'MBR-7'); // next free code when none is sent
    assert.deepEqual(
      [member.phone, member.notes, member.notification_preferences],
      [null, null, null],
    );
    assert.match(member.created_at, TIMESTAMP);
    assert.deepEqual(data().members.at(-1), member);

    const withCode = await call(service, 'POST', 'members.php', {
      token,
      body: { first_name: 'א', last_name: 'ב', code: '42', phone: '' },
    });
    assert.deepEqual([withCode.json.member.code, withCode.json.member.phone], ['42', null]);

    const updated = await call(service, 'PUT', `members.php?id=${member.id}`, {
      token,
      body: {
        first_name: 'אליהו',
        last_name: 'חדד',
        phone: '050-1',
        notification_preferences: 'email,sms',
      },
    });
    assert.equal(updated.status, 200);
    assert.deepEqual(Object.keys(updated.json.member), MEMBER_KEYS);
    // a field left out of an update is cleared; the code stays
    assert.deepEqual(
      [
        updated.json.member.id,
        updated.json.member.code,
        updated.json.member.phone,
        updated.json.member.email,
        updated.json.member.notification_preferences,
      ],
      [member.id, 'MBR-7', '050-1', null, 'email,sms'],
    );

    const linksOfFirst = data().links.filter((l) => l.member_id === 101).length;
    assert.ok(linksOfFirst > 0);
    const linkCount = data().links.length;
    const deleted = await call(service, 'DELETE', 'members.php?id=101', { token });
    assert.deepEqual([deleted.status, deleted.json], [200, { success: true }]);
    assert.equal(
      data().members.some((m) => m.id === 101),
      false,
    );
    assert.equal(data().links.length, linkCount - linksOfFirst); // its purchases of every week go
  });

  test('tickets: flags travel as 1 or 0 with defaults, prices are numbers', async () => {
    const created = await call(service, 'POST', 'tickets.php', {
      token,
      body: { name: 'שלישי', price: 90, available_on_holidays: 1, holidays_only: 0 },
    });
    assert.equal(created.status, 201);
    const ticket = created.json.ticket;
    assert.deepEqual(Object.keys(ticket), TICKET_KEYS);
    assert.deepEqual(
      [ticket.code, ticket.price, ticket.available_on_holidays, ticket.holidays_only, ticket.notes],
      ['MTZ-8', 90, 1, 0, null],
    );

    const defaults = await call(service, 'POST', 'tickets.php', {
      token,
      body: { name: 'רביעי', price: '75.5', holidays_only: true },
    });
    assert.deepEqual(
      [
        defaults.json.ticket.price,
        defaults.json.ticket.available_on_holidays,
        defaults.json.ticket.holidays_only,
      ],
      [75.5, 1, 1],
    );

    const updated = await call(service, 'PUT', `tickets.php?id=${ticket.id}`, {
      token,
      body: { name: 'שלישי', price: 95, notes: 'חדש', available_on_holidays: 0, holidays_only: 0 },
    });
    assert.deepEqual(updated.json, {
      success: true,
      ticket: { ...ticket, price: 95, notes: 'חדש', available_on_holidays: 0 },
    });

    const deleted = await call(service, 'DELETE', 'tickets.php?id=201', { token });
    assert.deepEqual(deleted.json, { success: true });
    assert.equal(
      data().links.some((l) => l.ticket_id === 201),
      false,
    );
  });

  test('refused record writes answer their status and text and change nothing', async () => {
    const before = structuredClone(data());
    const cases = [
      ['POST', 'members.php', { first_name: 'א' }, 400, serviceTexts.memberNamesRequired],
      [
        'POST',
        'members.php',
        { first_name: 'א', last_name: 'ב', code: 'MBR-2' },
        409,
        serviceTexts.memberCodeTaken,
      ],
      ['POST', 'members.php', 'not json', 400, serviceTexts.invalidJson],
      [
        'PUT',
        'members.php?id=9999',
        { first_name: 'א', last_name: 'ב' },
        404,
        serviceTexts.memberNotFound,
      ],
      ['PUT', 'members.php', { first_name: 'א', last_name: 'ב' }, 400, serviceTexts.idRequired],
      [
        'PUT',
        'members.php?id=102',
        { first_name: 'א', last_name: 'ב', code: 'MBR-3' },
        409,
        serviceTexts.memberCodeTaken,
      ],
      ['DELETE', 'members.php?id=abc', undefined, 400, serviceTexts.idRequired],
      ['DELETE', 'members.php?id=9999', undefined, 404, serviceTexts.memberNotFound],
      ['GET', 'members.php', undefined, 405, serviceTexts.methodNotAllowed],
      ['POST', 'tickets.php', { price: 5 }, 400, serviceTexts.ticketNameRequired],
      ['POST', 'tickets.php', { name: 'x', price: 'abc' }, 400, serviceTexts.ticketPriceInvalid],
      ['POST', 'tickets.php', { name: 'x', price: -1 }, 400, serviceTexts.ticketPriceInvalid],
      ['POST', 'tickets.php', { name: 'x', code: 'MTZ-2' }, 409, serviceTexts.ticketCodeTaken],
      ['PUT', 'tickets.php?id=9999', { name: 'x' }, 404, serviceTexts.ticketNotFound],
      ['DELETE', 'tickets.php?id=9999', undefined, 404, serviceTexts.ticketNotFound],
    ];
    for (const [method, path, body, status, error] of cases) {
      const answer = await call(service, method, path, { token, body });
      assert.deepEqual(
        [answer.status, answer.json],
        [status, { success: false, error }],
        `${method} ${path}`,
      );
    }
    assert.deepEqual(data(), before);
  });

  test('email-templates.php answers the template of a key', async () => {
    for (const key of ['payment_reminder', 'scan_confirmation']) {
      const answer = await call(service, 'GET', `email-templates.php?key=${key}`, { token });
      assert.equal(answer.status, 200);
      assert.deepEqual(Object.keys(answer.json.template), [
        'key',
        'subject',
        'text_template',
        'html_template',
      ]);
      assert.match(answer.json.template.subject, /\{synagogue_name\}/);
    }
    service.state.templates.payment_reminder.text_template = '';
    const changed = await call(service, 'GET', 'email-templates.php?key=payment_reminder', {
      token,
    });
    assert.equal(changed.json.template.text_template, '');
    for (const [path, status, error] of [
      ['email-templates.php?key=unknown', 404, serviceTexts.templateNotFound],
      ['email-templates.php?key=constructor', 404, serviceTexts.templateNotFound],
      ['email-templates.php', 400, serviceTexts.templateKeyRequired],
    ]) {
      const answer = await call(service, 'GET', path, { token });
      assert.deepEqual([answer.status, answer.json], [status, { success: false, error }], path);
    }
  });

  test('updates.php offers a newer version and records dismissals and reports', async () => {
    const check = (version) =>
      call(service, 'GET', 'updates.php?action=check', {
        token,
        headers: { 'X-App-Version': version, 'X-App-Platform': 'linux' },
      });
    const none = await check('1.0.0');
    assert.deepEqual(none.json, {
      success: true,
      update_available: false,
      current_version: '1.0.0',
      latest_version: '1.0.0',
      download_url: null,
      release_notes: null,
      file_size: null,
    });

    Object.assign(service.state.update, {
      latest_version: '1.10.0',
      download_url: 'https://example.org/Tamrodel-1.10.0.exe',
      release_notes: 'תיקונים',
      file_size: '42 MB',
    });
    const offered = await check('1.9.3');
    assert.deepEqual(Object.keys(offered.json), [
      'success',
      'update_available',
      'current_version',
      'latest_version',
      'download_url',
      'release_notes',
      'file_size',
    ]);
    assert.deepEqual(
      [offered.json.update_available, offered.json.latest_version],
      [true, '1.10.0'],
    );
    assert.equal((await check('1.10.0')).json.update_available, false);
    assert.equal((await check('2.0')).json.update_available, false);
    const noVersion = await call(service, 'GET', 'updates.php?action=check', { token });
    assert.deepEqual([noVersion.status, noVersion.json.error], [400, serviceTexts.versionRequired]);

    const dismiss = await call(service, 'POST', 'updates.php?action=dismiss', {
      token,
      body: { version: '1.10.0' },
    });
    const report = await call(service, 'POST', 'updates.php?action=report', {
      token,
      body: { version: '1.0.0', platform: 'linux' },
    });
    assert.deepEqual([dismiss.json, report.json], [{ success: true }, { success: true }]);
    assert.deepEqual(service.state.dismissedVersions, [{ account_id: 1, version: '1.10.0' }]);
    assert.deepEqual(service.state.versionReports, [
      { account_id: 1, version: '1.0.0', platform: 'linux' },
    ]);
    const wrong = await call(service, 'GET', 'updates.php?action=dismiss', { token });
    assert.equal(wrong.status, 405);
    const unknown = await call(service, 'GET', 'updates.php?action=other', { token });
    assert.deepEqual([unknown.status, unknown.json.error], [400, serviceTexts.unknownAction]);
  });
});
