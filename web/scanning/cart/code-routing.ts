// Which record a card's text names. Texts are compared whole and case-sensitively with the
// stored codes, prefix included.
import type { Member, TicketWithPurchaser } from '../../data/types';

export const MEMBER_PREFIX = 'MBR-';
export const MITZVA_PREFIX = 'MTZ-';

export type RoutedCode =
  | { kind: 'member'; member: Member }
  | { kind: 'mitzva'; mitzva: TicketWithPurchaser }
  | { kind: 'not-found'; text: string };

export function routeCode(
  text: string,
  members: readonly Member[],
  mitzvot: readonly TicketWithPurchaser[],
): RoutedCode {
  const member = members.find((candidate) => candidate.code === text);
  const mitzva = mitzvot.find((candidate) => candidate.code === text);
  if (text.startsWith(MITZVA_PREFIX)) {
    return mitzva ? { kind: 'mitzva', mitzva } : { kind: 'not-found', text: 'מצווה לא נמצאה' };
  }
  if (text.startsWith(MEMBER_PREFIX)) {
    return member ? { kind: 'member', member } : { kind: 'not-found', text: 'מתפלל לא נמצא' };
  }
  // A bare code shared by a member and a mitzva names the member.
  if (member) return { kind: 'member', member };
  if (mitzva) return { kind: 'mitzva', mitzva };
  return { kind: 'not-found', text: 'לא נמצא קוד זה' };
}

/** A code as shown to the operator: without its "MBR-" or "MTZ-" prefix. */
export function displayCode(code: string | null | undefined): string {
  if (!code) return '';
  if (code.startsWith(MEMBER_PREFIX)) return code.slice(MEMBER_PREFIX.length);
  if (code.startsWith(MITZVA_PREFIX)) return code.slice(MITZVA_PREFIX.length);
  return code;
}
