// The memory of used cells on the label sheet that is in the printer: the setting
// `lastPrintPosition` holds the last used cell (0 to 32; 0, missing or empty: a fresh sheet).
import { getSetting, setSetting } from '../data/settings';
import { LabelSheet, cellOnSheet } from './label-sheet';

export const LAST_PRINT_POSITION = 'lastPrintPosition';

/** The stored last used cell, 0 for none. */
export async function readLastUsedCell(): Promise<number> {
  const value = await getSetting(LAST_PRINT_POSITION);
  const cell = value === null ? 0 : parseInt(value, 10);
  return Number.isNaN(cell) ? 0 : cell;
}

export function writeLastUsedCell(cell: number): Promise<void> {
  return setSetting(LAST_PRINT_POSITION, String(cell));
}

/** The first free cell after `used`; cell 1 once the sheet is full. */
export function nextCell(used: number): number {
  return used + 1 > LabelSheet.totalLabels ? 1 : used + 1;
}

/**
 * The memory after a job whose last cell was `lastCell`: the last used cell of the sheet that
 * the job ended on (1 to 32; 32 is a full sheet), so a job that ran onto a further sheet leaves
 * that sheet's used cells marked instead of forgetting them.
 */
export function memoryAfterJob(lastCell: number): number {
  return lastCell < 1 ? 0 : cellOnSheet(lastCell);
}

/** The cells a label screen shows as used for a memory: a full sheet counts as a fresh one. */
export function usedCellsShown(memory: number): number {
  return memory >= LabelSheet.totalLabels ? 0 : memory;
}
