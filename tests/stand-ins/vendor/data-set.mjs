// One account's lasting copy of members, mitzvot, weeks and purchases, and the operations the
// service runs on it: the download form, an upload that replaces it (matching by code so that
// ids stay), and the member and mitzva edits.
import { sqliteTimestamp } from './clock.mjs';
import { serviceTexts } from './texts.mjs';

export function createDataSet() {
  return { members: [], tickets: [], links: [], weeks: [], lastSyncAt: null };
}

/** Service-wide ids: every table counts on its own, never reusing an id. */
export function createIdSource() {
  const next = { member: 101, ticket: 201, link: 1001 };
  return { take: (table) => next[table]++ };
}

export class RecordRefused extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

const text = (value) => (value === undefined || value === null ? null : String(value));
const textOrNull = (value) => {
  const t = text(value);
  return t === null || t.trim() === '' ? null : t;
};
const copy = (value) => structuredClone(value);

function memberRecord(id, f, now) {
  return {
    id,
    code: String(f.code),
    first_name: text(f.first_name) ?? '',
    last_name: text(f.last_name) ?? '',
    phone: text(f.phone),
    email: text(f.email),
    notes: text(f.notes),
    notification_preferences: text(f.notification_preferences),
    created_at: f.created_at ?? now,
    updated_at: f.updated_at ?? now,
  };
}

function ticketRecord(id, f, now) {
  return {
    id,
    code: String(f.code),
    name: text(f.name) ?? '',
    price: Number(f.price ?? 0),
    notes: text(f.notes),
    created_at: f.created_at ?? now,
    available_on_holidays: toFlag(f.available_on_holidays, 1),
    holidays_only: toFlag(f.holidays_only, 0),
  };
}

function weekRecord(w) {
  return {
    week_number: Number(w.week_number),
    year: Number(w.year),
    parasha_name_he: text(w.parasha_name_he),
    parasha_name_en: text(w.parasha_name_en),
    parasha_ref: text(w.parasha_ref),
    shabbat_date: text(w.shabbat_date),
    is_current: toFlag(w.is_current, 0),
    event_type: text(w.event_type),
    holiday_name_he: text(w.holiday_name_he),
    holiday_name_en: text(w.holiday_name_en),
  };
}

export function toFlag(value, fallback) {
  if (value === undefined || value === null) return fallback;
  return value === true || value === 1 || value === '1' || value === 'true' ? 1 : 0;
}

/** The `data` of a download, every list in the field order the client reads. */
export function downloadForm(dataSet) {
  return {
    members: copy(dataSet.members),
    tickets: copy(dataSet.tickets),
    links: dataSet.links.map((l) => ({
      id: l.id,
      member_id: l.member_id,
      ticket_id: l.ticket_id,
      week_number: l.week_number,
      year: l.year,
      bid_price: l.bid_price,
      payment_status: l.payment_status,
      reminder_sent_at: l.reminder_sent_at,
      linked_at: l.linked_at,
    })),
    weeks: copy(dataSet.weeks),
    lastSyncAt: dataSet.lastSyncAt,
    serverTime: new Date().toISOString(),
  };
}

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const hasCode = (v) => isObject(v) && textOrNull(v.code) !== null;
const isWholeNumber = (v) => v !== null && v !== '' && Number.isInteger(Number(v));

function checkSnapshot(snapshot) {
  const lists = ['members', 'tickets', 'links', 'weeks'];
  const valid =
    isObject(snapshot) &&
    lists.every((key) => Array.isArray(snapshot[key])) &&
    snapshot.members.every(hasCode) &&
    snapshot.tickets.every(hasCode) &&
    snapshot.links.every(
      (l) =>
        isObject(l) &&
        textOrNull(l.member_code) !== null &&
        textOrNull(l.ticket_code) !== null &&
        isWholeNumber(l.week_number) &&
        isWholeNumber(l.year),
    ) &&
    snapshot.weeks.every(
      (w) => isObject(w) && isWholeNumber(w.week_number) && isWholeNumber(w.year),
    );
  if (!valid) throw new RecordRefused(400, serviceTexts.invalidSnapshot);
}

/**
 * Replaces the data set with an uploaded snapshot. Members and mitzvot are matched by code and
 * keep their ids; purchases by member, mitzva and week. A purchase whose member or mitzva code
 * is not in the snapshot is skipped. All or nothing: a malformed snapshot changes nothing.
 */
export function replaceFromSnapshot(dataSet, snapshot, ids) {
  checkSnapshot(snapshot);
  const now = sqliteTimestamp();
  const memberIds = new Map(dataSet.members.map((r) => [r.code, r.id]));
  const ticketIds = new Map(dataSet.tickets.map((r) => [r.code, r.id]));

  const members = new Map();
  for (const m of snapshot.members) {
    const code = String(m.code);
    members.set(
      code,
      memberRecord(members.get(code)?.id ?? memberIds.get(code) ?? ids.take('member'), m, now),
    );
  }
  const tickets = new Map();
  for (const t of snapshot.tickets) {
    const code = String(t.code);
    tickets.set(
      code,
      ticketRecord(tickets.get(code)?.id ?? ticketIds.get(code) ?? ids.take('ticket'), t, now),
    );
  }

  const linkKey = (l) => `${l.member_id}/${l.ticket_id}/${l.week_number}/${l.year}`;
  const earlierLinkIds = new Map(dataSet.links.map((l) => [linkKey(l), l.id]));
  const links = new Map();
  let skipped = 0;
  for (const l of snapshot.links) {
    const member = members.get(String(l.member_code));
    const ticket = tickets.get(String(l.ticket_code));
    if (!member || !ticket) {
      skipped++;
      continue;
    }
    const week_number = Number(l.week_number);
    const year = Number(l.year);
    const key = linkKey({ member_id: member.id, ticket_id: ticket.id, week_number, year });
    links.set(key, {
      id: links.get(key)?.id ?? earlierLinkIds.get(key) ?? ids.take('link'),
      member_id: member.id,
      ticket_id: ticket.id,
      week_number,
      year,
      bid_price: l.bid_price === undefined || l.bid_price === null ? 0 : Number(l.bid_price),
      payment_status: textOrNull(l.payment_status) ?? 'unpaid',
      reminder_sent_at: text(l.reminder_sent_at),
      linked_at: text(l.linked_at) ?? now,
    });
  }

  const weeks = new Map();
  for (const w of snapshot.weeks) {
    const record = weekRecord(w);
    weeks.set(`${record.week_number}/${record.year}`, record);
  }

  dataSet.members = [...members.values()];
  dataSet.tickets = [...tickets.values()];
  dataSet.links = [...links.values()];
  dataSet.weeks = [...weeks.values()];
  dataSet.lastSyncAt = new Date().toISOString();
  return {
    members: dataSet.members.length,
    tickets: dataSet.tickets.length,
    links: dataSet.links.length,
    weeks: dataSet.weeks.length,
    skipped_links: skipped,
    synced_at: dataSet.lastSyncAt,
  };
}

function nextCode(list, prefix) {
  const pattern = new RegExp(`^${prefix}(\\d+)$`);
  const numbers = list
    .map((r) => pattern.exec(r.code))
    .filter(Boolean)
    .map((m) => Number(m[1]));
  return `${prefix}${Math.max(0, ...numbers) + 1}`;
}

function chooseCode(list, requested, prefix, takenText, selfId) {
  const code = textOrNull(requested) ?? nextCode(list, prefix);
  if (list.some((r) => r.code === code && r.id !== selfId)) throw new RecordRefused(409, takenText);
  return code;
}

function find(list, id, notFoundText) {
  const record = list.find((r) => r.id === Number(id));
  if (!record) throw new RecordRefused(404, notFoundText);
  return record;
}

function memberFields(fields) {
  const first = textOrNull(fields?.first_name);
  const last = textOrNull(fields?.last_name);
  if (first === null || last === null)
    throw new RecordRefused(400, serviceTexts.memberNamesRequired);
  return {
    first_name: first,
    last_name: last,
    phone: textOrNull(fields.phone),
    email: textOrNull(fields.email),
    notes: textOrNull(fields.notes),
    notification_preferences: textOrNull(fields.notification_preferences),
  };
}

export function createMember(dataSet, fields, ids) {
  const checked = memberFields(fields);
  const code = chooseCode(dataSet.members, fields.code, 'MBR-', serviceTexts.memberCodeTaken);
  const record = memberRecord(ids.take('member'), { ...checked, code }, sqliteTimestamp());
  dataSet.members.push(record);
  return copy(record);
}

/** A full replacement of the editable fields: a field left out is cleared. */
export function updateMember(dataSet, id, fields) {
  const record = find(dataSet.members, id, serviceTexts.memberNotFound);
  const checked = memberFields(fields);
  if (textOrNull(fields.code) !== null) {
    record.code = chooseCode(
      dataSet.members,
      fields.code,
      'MBR-',
      serviceTexts.memberCodeTaken,
      record.id,
    );
  }
  Object.assign(record, checked, { updated_at: sqliteTimestamp() });
  return copy(record);
}

export function deleteMember(dataSet, id) {
  const record = find(dataSet.members, id, serviceTexts.memberNotFound);
  dataSet.members = dataSet.members.filter((r) => r !== record);
  dataSet.links = dataSet.links.filter((l) => l.member_id !== record.id);
}

function ticketFields(fields) {
  const name = textOrNull(fields?.name);
  if (name === null) throw new RecordRefused(400, serviceTexts.ticketNameRequired);
  const price =
    fields.price === undefined || fields.price === null || fields.price === ''
      ? 0
      : Number(fields.price);
  if (!Number.isFinite(price) || price < 0)
    throw new RecordRefused(400, serviceTexts.ticketPriceInvalid);
  return {
    name,
    price,
    notes: textOrNull(fields.notes),
    available_on_holidays: toFlag(fields.available_on_holidays, 1),
    holidays_only: toFlag(fields.holidays_only, 0),
  };
}

export function createTicket(dataSet, fields, ids) {
  const checked = ticketFields(fields);
  const code = chooseCode(dataSet.tickets, fields.code, 'MTZ-', serviceTexts.ticketCodeTaken);
  const record = ticketRecord(ids.take('ticket'), { ...checked, code }, sqliteTimestamp());
  dataSet.tickets.push(record);
  return copy(record);
}

export function updateTicket(dataSet, id, fields) {
  const record = find(dataSet.tickets, id, serviceTexts.ticketNotFound);
  const checked = ticketFields(fields);
  if (textOrNull(fields.code) !== null) {
    record.code = chooseCode(
      dataSet.tickets,
      fields.code,
      'MTZ-',
      serviceTexts.ticketCodeTaken,
      record.id,
    );
  }
  Object.assign(record, checked);
  return copy(record);
}

export function deleteTicket(dataSet, id) {
  const record = find(dataSet.tickets, id, serviceTexts.ticketNotFound);
  dataSet.tickets = dataSet.tickets.filter((r) => r !== record);
  dataSet.links = dataSet.links.filter((l) => l.ticket_id !== record.id);
}
