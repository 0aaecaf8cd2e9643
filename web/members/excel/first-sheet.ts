// The parsing that the workbook worker runs: the first sheet's rows as arrays of plain cells.
import { read, utils } from 'xlsx';

export function firstSheetRows(bytes: ArrayBuffer | Uint8Array): unknown[][] {
  const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  const workbook = read(data, { type: 'array', sheets: 0, cellFormula: false, cellHTML: false });
  const first = workbook.SheetNames[0];
  const sheet = first === undefined ? undefined : workbook.Sheets[first];
  return sheet ? utils.sheet_to_json<unknown[]>(sheet, { header: 1, raw: true, blankrows: false }) : [];
}
