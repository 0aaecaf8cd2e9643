// Where a label job's items fall, the memory of used cells it leaves, and the printer choice.
import { beforeEach, describe, expect, it } from 'vitest';
import { lastCellOfJob, itemAtCell, serialNumberOf, sheetCount } from '../../../web/printing/label-items';
import { memoryAfterJob, nextCell, usedCellsShown } from '../../../web/printing/label-memory';
import { cellPlace } from '../../../web/printing/label-sheet';
import { choosePrinter, rememberPrinter, SELECTED_PRINTER_KEY } from '../../../web/printing/printers';

describe('label jobs', () => {
  it('leaves the last used cell of the sheet the job ended on', () => {
    // [used, items, moves, last cell, memory, next start]
    const cases: [number, number, Record<number, number>, number, number, number][] = [
      [0, 3, {}, 3, 3, 4],
      [30, 3, {}, 33, 1, 2], // ran onto a second sheet: its cell 1 is used
      [28, 4, {}, 32, 32, 1], // exactly a full sheet
      [0, 32, {}, 32, 32, 1],
      [0, 5, { 0: 20 }, 20, 20, 21], // moved label is the last
      [0, 2, { 1: 40 }, 40, 8, 9], // moved onto the second sheet
      [31, 40, {}, 71, 7, 8], // three sheets
    ];
    for (const [used, count, moves, last, memory, start] of cases) {
      const lastCell = lastCellOfJob(count, used + 1, used, moves);
      expect(lastCell, `${used}+${count}`).toBe(last);
      expect(memoryAfterJob(lastCell)).toBe(memory);
      expect(nextCell(memory)).toBe(start);
    }
    expect(lastCellOfJob(0, 6, 5, {})).toBe(5);
    expect(usedCellsShown(32)).toBe(0);
    expect(usedCellsShown(12)).toBe(12);
  });

  it('numbers cells from the top right and finds the item in each cell', () => {
    expect(cellPlace(1)).toEqual({ row: 1, column: 1 });
    expect(cellPlace(4)).toEqual({ row: 1, column: 4 });
    expect(cellPlace(32)).toEqual({ row: 8, column: 4 });
    expect(cellPlace(33)).toEqual({ row: 1, column: 1 });
    // Five items from cell 1, item 0 moved to 20: cell 1 is empty, 2 to 5 hold items 1 to 4.
    const moves = { 0: 20 };
    expect([1, 2, 5, 20, 6].map((cell) => itemAtCell(cell, 5, 1, moves))).toEqual([undefined, 1, 4, 0, undefined]);
    expect(sheetCount(3, 31, {})).toBe(2);
    expect(sheetCount(0, 1, {})).toBe(1);
    expect(sheetCount(2, 1, { 0: 70 })).toBe(3);
  });

  it('reads serial numbers from codes', () => {
    const cases: [string, number][] = [
      ['MBR-17', 17],
      ['MTZ-0042', 42],
      ['42', 42],
      ['  -7x', -7],
      ['MBR-1a', 0],
      ['A12', 0],
      ['', 0],
    ];
    for (const [code, serial] of cases) expect(serialNumberOf(code), code).toBe(serial);
  });
});

describe('printer choice', () => {
  beforeEach(() => localStorage.clear());
  const a = { name: 'A', is_default: true };
  const b = { name: 'B', is_default: false };

  it('prefers the remembered printer, then the default, then the first', () => {
    rememberPrinter('B');
    expect(choosePrinter([a, b])).toBe('B');
    rememberPrinter('C');
    expect(choosePrinter([a, b])).toBe('A');
    expect(choosePrinter([{ ...a, is_default: false }, b])).toBe('A');
    expect(choosePrinter([b, { ...a, is_default: false }])).toBe('B');
    expect(localStorage.getItem(SELECTED_PRINTER_KEY)).toBe('C');
    localStorage.clear();
    expect(choosePrinter([])).toBeUndefined();
    expect(localStorage.getItem(SELECTED_PRINTER_KEY)).toBeNull();
  });
});
