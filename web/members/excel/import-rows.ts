// From the first sheet's rows to import rows: the header row names the columns (exact text, any
// order, other columns ignored), every later row with a cell becomes a record keyed by header.
import { FLAG_YES, MEMBER_COLUMNS, MITZVA_COLUMNS } from './workbook-layout';

type Cell = string | number | boolean;
type SheetRecord = Map<string, Cell>;

export interface MemberImportRow {
  firstName: string;
  lastName: string;
  phone?: string;
  email?: string;
  notes?: string;
  /** The phone cell held a number, which cannot keep a leading 0. */
  phoneFromNumber?: boolean;
}

export interface MitzvaImportRow {
  name: string;
  price: number;
  notes?: string;
  availableOnHolidays: boolean;
  holidaysOnly: boolean;
}

export type FileProblem = 'empty' | 'noHeader' | 'missingColumns' | 'noRows';

/** A file that gives nothing to import; the dialog says which case it is. */
export class ImportFileProblem extends Error {
  constructor(
    readonly problem: FileProblem,
    readonly missingColumns: string[] = [],
  ) {
    super(problem);
    this.name = 'ImportFileProblem';
  }
}

function asCell(value: unknown): Cell | undefined {
  if (value === undefined || value === null) return undefined;
  if (typeof value === 'string' || typeof value === 'number' || typeof value === 'boolean') return value;
  return String(value);
}

function sheetRecords(rows: readonly unknown[][], known: readonly string[], required: readonly string[]) {
  const [headerRow, ...dataRows] = rows;
  if (!headerRow || headerRow.length === 0) throw new ImportFileProblem('empty');
  const headers = Array.from(headerRow, (cell) => (cell === undefined || cell === null ? '' : String(cell)));
  if (!headers.some((header) => known.includes(header))) throw new ImportFileProblem('noHeader');
  const missing = required.filter((header) => !headers.includes(header));
  if (missing.length > 0) throw new ImportFileProblem('missingColumns', missing);

  const records: SheetRecord[] = [];
  for (const row of dataRows) {
    const record: SheetRecord = new Map();
    headers.forEach((header, index) => {
      const cell = asCell(row[index]);
      if (header !== '' && cell !== undefined && !record.has(header)) record.set(header, cell);
    });
    if (record.size > 0) records.push(record);
  }
  return records;
}

/** Missing, empty text, 0 and FALSE count as no value. */
const hasValue = (cell: Cell | undefined): cell is Cell => cell !== undefined && cell !== '' && cell !== 0 && cell !== false;

const optionalText = (cell: Cell | undefined) => (hasValue(cell) ? String(cell).trim() : undefined);

function priceOf(cell: Cell | undefined): number {
  if (!hasValue(cell)) return 0;
  if (typeof cell === 'number') return cell;
  if (typeof cell === 'string') return Number(cell);
  return Number.NaN;
}

function taken<T>(rows: T[]): T[] {
  if (rows.length === 0) throw new ImportFileProblem('noRows');
  return rows;
}

export function memberRowsFrom(rows: readonly unknown[][]): MemberImportRow[] {
  const c = MEMBER_COLUMNS;
  const records = sheetRecords(rows, Object.values(c), [c.firstName, c.lastName]);
  const result: MemberImportRow[] = [];
  for (const record of records) {
    const first = record.get(c.firstName);
    const last = record.get(c.lastName);
    if (!hasValue(first) || !hasValue(last)) continue;
    const phoneCell = record.get(c.phone);
    const row: MemberImportRow = {
      firstName: String(first).trim(),
      lastName: String(last).trim(),
      phone: optionalText(phoneCell),
      email: optionalText(record.get(c.email)),
      notes: optionalText(record.get(c.notes)),
    };
    if (typeof phoneCell === 'number' && hasValue(phoneCell)) row.phoneFromNumber = true;
    result.push(row);
  }
  return taken(result);
}

export function mitzvaRowsFrom(rows: readonly unknown[][]): MitzvaImportRow[] {
  const c = MITZVA_COLUMNS;
  const records = sheetRecords(rows, Object.values(c), [c.name]);
  const result: MitzvaImportRow[] = [];
  for (const record of records) {
    const name = record.get(c.name);
    if (!hasValue(name)) continue;
    result.push({
      name: String(name).trim(),
      price: priceOf(record.get(c.price)),
      notes: optionalText(record.get(c.notes)),
      availableOnHolidays: record.get(c.availableOnHolidays) === FLAG_YES,
      holidaysOnly: record.get(c.holidaysOnly) === FLAG_YES,
    });
  }
  return taken(result);
}
