// The manual entry's lookups: by code (the first record whose code, with or without its prefix,
// is the typed number) or by name (every record whose name holds the typed text).
import { fullName } from '../../data/member-name';
import type { Member, TicketWithPurchaser } from '../../data/types';
import { displayCode, MEMBER_PREFIX } from './code-routing';

export type EntryMode = 'code' | 'name';

export interface LookupResult<T> {
  results: T[];
  preview: T | null;
  /** The text the other field takes: the name after a code lookup, the code after a name lookup. */
  otherField: string;
}

const EMPTY = { results: [], preview: null, otherField: '' };

function byCode<T extends { code: string }>(records: readonly T[], text: string, prefix: string) {
  return records.find(
    (record) => displayCode(record.code) === text || record.code === text || record.code === prefix + text,
  );
}

export const memberFullName = fullName;

export function lookupMembers(
  members: readonly Member[],
  mode: EntryMode,
  codeText: string,
  nameText: string,
): LookupResult<Member> {
  if (mode === 'code') {
    const text = codeText.trim();
    if (!text) return EMPTY;
    const found = byCode(members, text, MEMBER_PREFIX);
    return found
      ? { results: [found], preview: found, otherField: memberFullName(found) }
      : { results: [], preview: null, otherField: nameText };
  }
  const text = nameText.trim().toLowerCase();
  if (!text) return EMPTY;
  const results = members.filter(
    (member) =>
      member.first_name.toLowerCase().includes(text) ||
      member.last_name.toLowerCase().includes(text) ||
      memberFullName(member).toLowerCase().includes(text),
  );
  const preview = results.length === 1 ? results[0] : null;
  return { results, preview, otherField: preview ? displayCode(preview.code) : '' };
}

export function lookupMitzvot(
  mitzvot: readonly TicketWithPurchaser[],
  mode: EntryMode,
  codeText: string,
  nameText: string,
): LookupResult<TicketWithPurchaser> {
  if (mode === 'code') {
    const text = codeText.trim();
    if (!text) return EMPTY;
    const found = byCode(mitzvot, text, 'MTZ-');
    return found
      ? { results: [found], preview: found, otherField: found.name }
      : { results: [], preview: null, otherField: nameText };
  }
  const text = nameText.trim().toLowerCase();
  if (!text) return EMPTY;
  const results = mitzvot.filter((mitzva) => mitzva.name.toLowerCase().includes(text));
  const preview = results.length === 1 ? results[0] : null;
  return { results, preview, otherField: preview ? displayCode(preview.code) : '' };
}
