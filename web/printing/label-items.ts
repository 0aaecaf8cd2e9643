// The label printing screen's job: its items from the chosen records, where each falls on the
// sheets, and the hand moves of single labels.
import { fullName } from '../data/member-name';
import type { Member, Ticket } from '../data/types';
import { LabelSheet } from './label-sheet';
import type { LabelItem, LabelMoves } from './label-pdf';

export type PrintMode = 'members' | 'mitzvot' | 'combined' | 'printer';

/** "MBR-17" and "MTZ-17" give 17; else the whole number the code starts with; else 0. */
export function serialNumberOf(code: string): number {
  const prefixed = /^(?:MBR|MTZ)-(\d+)$/.exec(code);
  if (prefixed) return Number(prefixed[1]);
  const leading = parseInt(code, 10);
  return Number.isNaN(leading) ? 0 : leading;
}

export function memberLabel(member: Member): LabelItem {
  return {
    id: member.id,
    name: fullName(member),
    code: member.code,
    serialNumber: serialNumberOf(member.code),
    isMitzva: false,
  };
}

export function mitzvaLabel(ticket: Ticket): LabelItem {
  return {
    id: ticket.id,
    name: ticket.name,
    code: ticket.code,
    serialNumber: serialNumberOf(ticket.code),
    isMitzva: true,
  };
}

/** The job's items in list order: chosen members, then chosen mitzvot, as the mode takes them. */
export function buildItems(
  mode: PrintMode,
  members: Member[],
  mitzvot: Ticket[],
  chosenMembers: ReadonlySet<number>,
  chosenMitzvot: ReadonlySet<number>,
): LabelItem[] {
  const memberItems =
    mode === 'mitzvot' ? [] : members.filter((m) => chosenMembers.has(m.id)).map(memberLabel);
  const mitzvaItems =
    mode === 'members' ? [] : mitzvot.filter((t) => chosenMitzvot.has(t.id)).map(mitzvaLabel);
  return [...memberItems, ...mitzvaItems];
}

export function selectedCount(
  mode: PrintMode,
  chosenMembers: ReadonlySet<number>,
  chosenMitzvot: ReadonlySet<number>,
): number {
  if (mode === 'members') return chosenMembers.size;
  if (mode === 'mitzvot') return chosenMitzvot.size;
  return chosenMembers.size + chosenMitzvot.size;
}

export function cellOfItem(index: number, start: number, moves: LabelMoves): number {
  return moves[index] ?? start + index;
}

/** The last cell the job fills (`used` when it has no items). */
export function lastCellOfJob(count: number, start: number, used: number, moves: LabelMoves): number {
  if (count === 0) return used;
  const moved = Object.keys(moves).length > 0;
  if (!moved) return start + count - 1;
  let last = 0;
  for (let i = 0; i < count; i += 1) last = Math.max(last, cellOfItem(i, start, moves));
  return last;
}

/** The index of the item at a cell: a moved item first, else one that kept its own cell. */
export function itemAtCell(
  cell: number,
  count: number,
  start: number,
  moves: LabelMoves,
): number | undefined {
  for (let i = 0; i < count; i += 1) if (moves[i] === cell) return i;
  for (let i = 0; i < count; i += 1) if (moves[i] === undefined && start + i === cell) return i;
  return undefined;
}

/** How many sheets the preview shows. */
export function sheetCount(count: number, start: number, moves: LabelMoves): number {
  let last = start + count - 1;
  const moved = Object.values(moves);
  if (moved.length > 0) last = Math.max(last, ...moved);
  return Math.max(1, Math.ceil(last / LabelSheet.totalLabels));
}
