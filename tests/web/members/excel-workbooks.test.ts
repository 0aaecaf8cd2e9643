// @vitest-environment node
// Workbooks in and out: the import's reading rules on workbooks made here, read by the real
// worker module on a thread; the export read back with the library.
import { beforeAll, describe, expect, it } from 'vitest';
import { read, utils, write, type WorkBook } from 'xlsx';
import type { Member, Ticket } from '../../../web/data/types';
import { importMembersFromExcel, importMitzvotFromExcel } from '../../../web/members/excel/excel-transfer';
import { ImportFileProblem } from '../../../web/members/excel/import-rows';
import { membersWorkbook, mitzvotWorkbook } from '../../../web/members/excel/workbook-export';
import { workbookFileName } from '../../../web/members/excel/workbook-layout';
import type { SpawnParser } from '../../../web/members/excel/workbook-reader';
import { nodeParser } from '../support/node-parser';

let parser: Awaited<ReturnType<typeof nodeParser>>;
beforeAll(async () => {
  parser = await nodeParser();
});

function workbookFile(rows: unknown[][], bookType: 'xlsx' | 'biff8' = 'xlsx'): Blob {
  const book = utils.book_new();
  utils.book_append_sheet(book, utils.aoa_to_sheet(rows), 'גיליון');
  return new Blob([write(book, { type: 'array', bookType }) as ArrayBuffer]);
}

const options = () => ({ spawn: parser.spawn as SpawnParser });

describe('reading a members workbook', { timeout: 30_000 }, () => {
  it.each<[string, unknown[][], 'xlsx' | 'biff8', unknown]>([
    [
      'columns in another order, an extra column, a numeric phone, a row without a last name',
      [
        ['הערות', 'טלפון', 'עיר', 'שם משפחה', 'שם פרטי', 'אימייל'],
        ['ותיק', 501234567, 'ירושלים', ' כהן ', 'משה', 0],
        [undefined, '052-1111111', 'חיפה', undefined, 'דוד'],
        [undefined, '   ', undefined, 'לוי', 'שרה', 's@example.org'],
      ],
      'xlsx',
      [
        { firstName: 'משה', lastName: 'כהן', phone: '501234567', notes: 'ותיק', phoneFromNumber: true },
        { firstName: 'שרה', lastName: 'לוי', phone: '', email: 's@example.org' },
      ],
    ],
    ['an .xls file', [['שם פרטי', 'שם משפחה'], ['אבי', 'גל']], 'biff8', [{ firstName: 'אבי', lastName: 'גל' }]],
  ])('%s', async (_, rows, bookType, expected) => {
    const read = await importMembersFromExcel(workbookFile(rows, bookType), options());
    expect(read.map((row) => JSON.parse(JSON.stringify(row)))).toEqual(expected);
  });

  it.each<[string, unknown[][], string, string[]]>([
    ['an empty sheet', [], 'empty', []],
    ['no header row', [['משה', 'כהן', '0501234567']], 'noHeader', []],
    ['a header with a trailing blank', [['שם פרטי ', 'שם משפחה'], ['משה', 'כהן']], 'missingColumns', ['שם פרטי']],
    ['a mitzvot workbook', [['שם המצווה', 'מחיר', 'הערות'], ['מפטיר', 100, '']], 'missingColumns', ['שם פרטי', 'שם משפחה']],
    ['a header and no member row', [['שם פרטי', 'שם משפחה'], ['משה']], 'noRows', []],
  ])('%s is a problem the dialog names', async (_, rows, problem, missing) => {
    const failure = await importMembersFromExcel(workbookFile(rows), options()).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(ImportFileProblem);
    expect(failure).toMatchObject({ problem, missingColumns: missing });
  });

  it('a file that is not a workbook fails to read', async () => {
    const garbage = new Blob([new Uint8Array([0x50, 0x4b, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8])]);
    await expect(importMembersFromExcel(garbage, options())).rejects.toThrow();
  });
});

describe('reading a mitzvot workbook', { timeout: 30_000 }, () => {
  it('price as a number or text, flags only for an exact "כן", missing flag columns', async () => {
    const rows = [
      ['מחיר', 'שם המצווה', 'זמינה בחגים', 'חגים בלבד'],
      ['50', 'שלישי', 'כן', 'כן '],
      ['₪50', 'רביעי', true, 'כן'],
      [undefined, 'חמישי'],
      [75, 'שישי', 'לא'],
    ];
    const read = await importMitzvotFromExcel(workbookFile(rows), options());
    expect(read).toEqual([
      { name: 'שלישי', price: 50, notes: undefined, availableOnHolidays: true, holidaysOnly: false },
      { name: 'רביעי', price: Number.NaN, notes: undefined, availableOnHolidays: false, holidaysOnly: true },
      { name: 'חמישי', price: 0, notes: undefined, availableOnHolidays: false, holidaysOnly: false },
      { name: 'שישי', price: 75, notes: undefined, availableOnHolidays: false, holidaysOnly: false },
    ]);
    await expect.poll(() => parser.alive()).toBe(0);
  });
});

describe('reading limits', () => {
  it('a file that parses longer than the time limit fails, and its worker is ended', async () => {
    const rows: unknown[][] = [['שם פרטי', 'שם משפחה', 'טלפון', 'אימייל', 'הערות']];
    for (let i = 0; i < 5_000; i += 1) rows.push([`שם ${i}`, `משפחה ${i}`, `050${i}`, `m${i}@example.org`, 'הערה ארוכה למדי']);
    const slow = workbookFile(rows);
    const started = Date.now();
    await expect(importMembersFromExcel(slow, { ...options(), timeLimitMs: 50 })).rejects.toThrow('longer than 50 ms');
    expect(Date.now() - started).toBeLessThan(1500);
    await expect.poll(() => parser.alive()).toBe(0);
  }, 30_000);

  it('a file over the size limit is refused before a worker starts', async () => {
    const before = parser.counts.spawned;
    await expect(
      importMembersFromExcel(new Blob([new Uint8Array(2048)]), { ...options(), maxBytes: 1024 }),
    ).rejects.toThrow('larger than 1024 bytes');
    expect(parser.counts.spawned).toBe(before);
  });
});

describe('exported workbooks', { timeout: 30_000 }, () => {
  const readBack = (book: WorkBook) => read(write(book, { type: 'array', bookType: 'xlsx' }), { type: 'array', cellStyles: true });

  it('members: one sheet, the headers in row 1, text cells, widths', () => {
    const member = { first_name: 'משה', last_name: 'כהן', phone: null, email: 'm@example.org', notes: null } as Member;
    const book = readBack(membersWorkbook([member]));
    expect(book.SheetNames).toEqual(['מתפללים']);
    const sheet = book.Sheets['מתפללים'];
    expect(utils.sheet_to_json(sheet, { header: 1 })).toEqual([
      ['שם פרטי', 'שם משפחה', 'טלפון', 'אימייל', 'הערות'],
      ['משה', 'כהן', '', 'm@example.org', ''],
    ]);
    expect(sheet.C2).toMatchObject({ t: 's', v: '' });
    expect(sheet['!cols']?.map((c) => c.wch)).toEqual([15, 15, 15, 25, 20]);
  });

  it('mitzvot: flags as כן/לא, price a number cell, widths', () => {
    const both = { name: 'מפטיר', price: 0, notes: null, available_on_holidays: 1, holidays_only: 1 } as Ticket;
    const none = { name: 'פתיחה', price: 120, notes: 'x', available_on_holidays: 0, holidays_only: null } as Ticket;
    const sheet = readBack(mitzvotWorkbook([both, none])).Sheets['מצוות'];
    expect(utils.sheet_to_json(sheet, { header: 1 })).toEqual([
      ['שם המצווה', 'מחיר', 'הערות', 'זמינה בחגים', 'חגים בלבד'],
      ['מפטיר', 0, '', 'כן', 'כן'],
      ['פתיחה', 120, 'x', 'לא', 'לא'],
    ]);
    expect(sheet.B2).toMatchObject({ t: 'n', v: 0 });
    expect(sheet['!cols']?.map((c) => c.wch)).toEqual([20, 10, 20, 12, 12]);
  });

  it('the file name carries the UTC date', () => {
    // 00:30 in Israel on the tenth is still the ninth in UTC.
    expect(workbookFileName('מצוות', new Date('2025-03-10T00:30:00+02:00'))).toBe('מצוות_2025-03-09.xlsx');
  });

  it('an exported members workbook imports again', async () => {
    const member = { first_name: 'רות', last_name: 'אלון', phone: '0521234567', email: null, notes: 'n' } as Member;
    const bytes = write(membersWorkbook([member]), { type: 'array', bookType: 'xlsx' }) as ArrayBuffer;
    expect(await importMembersFromExcel(new Blob([bytes]), options())).toEqual([
      { firstName: 'רות', lastName: 'אלון', phone: '0521234567', email: undefined, notes: 'n' },
    ]);
  });
});
