// The vendor stand-in's data sets: the download's shape, an upload replacing the account's copy
// (matched by code, ids kept), and refused uploads changing nothing.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { call, login } from './service-calls.mjs';
import { seedCongregation, serviceTexts, startVendorService } from './vendor-service.mjs';

/** The snapshot the client would upload after downloading `data` (no ids, links by codes). */
function snapshotOf(data) {
  const memberCode = new Map(data.members.map((m) => [m.id, m.code]));
  const ticketCode = new Map(data.tickets.map((t) => [t.id, t.code]));
  return {
    members: data.members.map(({ id: _id, ...rest }) => rest),
    tickets: data.tickets.map(({ id: _id, ...rest }) => rest),
    links: data.links.map((l) => ({
      member_code: memberCode.get(l.member_id),
      ticket_code: ticketCode.get(l.ticket_id),
      week_number: l.week_number,
      year: l.year,
      bid_price: l.bid_price,
      linked_at: l.linked_at,
      payment_status: l.payment_status,
      reminder_sent_at: l.reminder_sent_at,
    })),
    weeks: data.weeks,
  };
}

describe('vendor stand-in: sync.php', () => {
  let service;
  let token;
  const download = async () => (await call(service, 'GET', 'sync.php', { token })).json;

  before(async () => {
    service = await startVendorService({ port: 0 });
  });
  beforeEach(async () => {
    service.state.accounts.clear();
    service.state.dataSets.clear();
    service.state.addAccount(structuredClone(seedCongregation));
    token = (await login(service)).token;
  });
  after(() => service.stop());

  test('a download answers the whole data set in the fields the client imports', async () => {
    const answer = await download();
    assert.equal(answer.success, true);
    const { data } = answer;
    assert.deepEqual(Object.keys(data), [
      'members',
      'tickets',
      'links',
      'weeks',
      'lastSyncAt',
      'serverTime',
    ]);
    assert.deepEqual(Object.keys(data.members[0]), [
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
    ]);
    assert.deepEqual(Object.keys(data.tickets[0]), [
      'id',
      'code',
      'name',
      'price',
      'notes',
      'created_at',
      'available_on_holidays',
      'holidays_only',
    ]);
    assert.deepEqual(Object.keys(data.links[0]), [
      'id',
      'member_id',
      'ticket_id',
      'week_number',
      'year',
      'bid_price',
      'payment_status',
      'reminder_sent_at',
      'linked_at',
    ]);
    assert.deepEqual(Object.keys(data.weeks[0]), [
      'week_number',
      'year',
      'parasha_name_he',
      'parasha_name_en',
      'parasha_ref',
      'shabbat_date',
      'is_current',
      'event_type',
      'holiday_name_he',
      'holiday_name_en',
    ]);
    assert.deepEqual(
      [data.members.length, data.tickets.length, data.links.length, data.weeks.length],
      [6, 7, 9, 3],
    );
    assert.ok(
      data.members.every((m) => /^MBR-\d+$/.test(m.code) && /[\u0590-\u05ff]/.test(m.first_name)),
    );
    assert.ok(data.tickets.every((t) => /^MTZ-\d+$/.test(t.code) && t.price > 0));
    // every purchase refers to a member and a mitzva of the same data set
    const memberIds = new Set(data.members.map((m) => m.id));
    const ticketIds = new Set(data.tickets.map((t) => t.id));
    assert.ok(data.links.every((l) => memberIds.has(l.member_id) && ticketIds.has(l.ticket_id)));
    assert.deepEqual(
      data.weeks.map((w) => [w.week_number, w.year, w.shabbat_date]),
      [
        [1, 2025, '2025-01-04'],
        [2, 2025, '2025-01-11'],
        [3, 2025, '2025-01-18'],
      ],
    );
    assert.equal(data.lastSyncAt, null);
    assert.ok(Math.abs(Date.parse(data.serverTime) - Date.now()) < 5000);
  });

  test('an upload replaces the data set and keeps the ids of records it matches by code', async () => {
    const before = (await download()).data;
    const snapshot = snapshotOf(before);
    snapshot.links[0].payment_status = 'paid';
    snapshot.links[0].bid_price = 999;
    snapshot.links.splice(1, 1); // a purchase deleted locally
    snapshot.links.push({
      member_code: 'MBR-4',
      ticket_code: 'MTZ-7',
      week_number: 3,
      year: 2025,
      bid_price: null,
      linked_at: '2025-01-18 20:00:00',
      payment_status: null,
      reminder_sent_at: null,
    });
    snapshot.members[5].phone = '058-0000000';
    snapshot.members.push({
      code: 'MBR-7',
      first_name: 'חדש',
      last_name: 'מתפלל',
      phone: null,
      email: null,
      notes: null,
      notification_preferences: null,
      created_at: '2025-02-01 10:00:00',
      updated_at: '2025-02-01 10:00:00',
    });

    const upload = await call(service, 'POST', 'sync.php', { token, body: snapshot });
    assert.equal(upload.status, 200);
    assert.equal(upload.json.success, true);
    assert.deepEqual(Object.keys(upload.json.result), [
      'members',
      'tickets',
      'links',
      'weeks',
      'skipped_links',
      'synced_at',
    ]);
    assert.deepEqual(
      { ...upload.json.result, synced_at: undefined },
      {
        members: 7,
        tickets: 7,
        links: 9,
        weeks: 3,
        skipped_links: 0,
        synced_at: undefined,
      },
    );

    const afterUpload = (await download()).data;
    assert.equal(afterUpload.lastSyncAt, upload.json.result.synced_at);
    assert.deepEqual(
      afterUpload.members.slice(0, 6).map((m) => m.id),
      before.members.map((m) => m.id),
    );
    assert.equal(afterUpload.members[5].phone, '058-0000000');
    assert.ok(!before.members.some((m) => m.id === afterUpload.members[6].id));
    assert.equal(afterUpload.links[0].id, before.links[0].id);
    assert.deepEqual(
      [afterUpload.links[0].payment_status, afterUpload.links[0].bid_price],
      ['paid', 999],
    );
    assert.ok(!afterUpload.links.some((l) => l.id === before.links[1].id));
    const added = afterUpload.links.at(-1);
    assert.deepEqual([added.bid_price, added.payment_status], [0, 'unpaid']);
    assert.ok(!before.links.some((l) => l.id === added.id));

    // the same snapshot again changes no id
    await call(service, 'POST', 'sync.php', { token, body: snapshotOf(afterUpload) });
    assert.deepEqual(
      (await download()).data.links.map((l) => l.id),
      afterUpload.links.map((l) => l.id),
    );
  });

  test('a purchase whose member or mitzva is not in the upload is skipped', async () => {
    const snapshot = snapshotOf((await download()).data);
    snapshot.members = snapshot.members.filter((m) => m.code !== 'MBR-1');
    const upload = await call(service, 'POST', 'sync.php', { token, body: snapshot });
    assert.equal(upload.json.result.skipped_links, 2);
    assert.equal((await download()).data.links.length, 7);
  });

  test('a malformed upload is refused and changes nothing', async () => {
    const good = snapshotOf((await download()).data);
    const cases = [
      ['not JSON', '{"members": ['],
      ['not an object', []],
      ['a list missing', { ...good, weeks: undefined }],
      [
        'a member without code',
        { ...good, members: [...good.members, { first_name: 'x', last_name: 'y' }] },
      ],
      ['a week without year', { ...good, weeks: [{ week_number: 4 }] }],
      [
        'a purchase without week',
        { ...good, links: [{ member_code: 'MBR-1', ticket_code: 'MTZ-1', year: 2025 }] },
      ],
    ];
    const stored = structuredClone(service.state.dataFor(seedCongregation.email));
    for (const [name, body] of cases) {
      const answer = await call(service, 'POST', 'sync.php', { token, body });
      assert.equal(answer.status, 400, name);
      assert.equal(answer.json.success, false, name);
      assert.ok(
        [serviceTexts.invalidJson, serviceTexts.invalidSnapshot].includes(answer.json.error),
        name,
      );
    }
    assert.deepEqual(service.state.dataFor(seedCongregation.email), stored);
  });

  test('an empty upload empties the account', async () => {
    const upload = await call(service, 'POST', 'sync.php', {
      token,
      body: { members: [], tickets: [], links: [], weeks: [] },
    });
    assert.equal(upload.json.success, true);
    const data = (await download()).data;
    assert.deepEqual([data.members, data.tickets, data.links, data.weeks], [[], [], [], []]);
  });
});
