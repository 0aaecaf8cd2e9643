// Benchmark: importing a 3,000-row members workbook through the import dialog (parse, preview,
// create with write-through to the vendor stand-in and the real SQL plugin), and the members
// screen's first paint on a large congregation. Prints figures; asserts nothing about speed.
import { fireEvent, render, screen } from '@testing-library/react';
import { performance } from 'node:perf_hooks';
import { afterAll, afterEach, beforeEach, describe, it, vi } from 'vitest';
import { utils, write } from 'xlsx';
import { generateCongregation, LARGE_CONGREGATION } from '../reports/congregation';
import { AppHost, freshPage, type PageModules } from '../../tests/web/support/app-host';
import { loadStandIn, startStandIn, type VendorStandIn } from '../../tests/web/support/vendor-stand-in';
import { signIn } from '../../tests/web/sync/sync-fixtures';

const settings = vi.hoisted(() => ({ apiBaseUrl: '' }));
vi.mock('../../web/config/build-settings', () => ({ buildSettings: settings }));

const IMPORT_ROWS = 3000;
const figures: string[] = [];
const seconds = (ms: number) => `${(ms / 1000).toFixed(2)} s`;

// jsdom has no workers: this one runs the worker's parsing on the page's thread.
class InThreadWorker {
  onmessage: ((event: MessageEvent) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  postMessage(data: ArrayBuffer) {
    void import('../../web/members/excel/first-sheet').then(({ firstSheetRows }) => {
      const rows = firstSheetRows(data);
      this.onmessage?.({ data: { ok: true, rows } } as MessageEvent);
    });
  }
  terminate() {}
}

function membersWorkbook(rows: number): File {
  const sheet = [['שם פרטי', 'שם משפחה', 'טלפון', 'אימייל', 'הערות']];
  for (let i = 1; i <= rows; i += 1) {
    sheet.push([`שם${i}`, `משפחה${i}`, `05${String(i).padStart(8, '0')}`, `member${i}@example.org`, '']);
  }
  const book = utils.book_new();
  utils.book_append_sheet(book, utils.aoa_to_sheet(sheet), 'מתפללים');
  return new File([write(book, { type: 'array', bookType: 'xlsx' }) as ArrayBuffer], 'members.xlsx');
}

let host: AppHost;
let service: VendorStandIn;
let page: PageModules;

beforeEach(async () => {
  service = await startStandIn(true);
  settings.apiBaseUrl = service.url;
  localStorage.clear();
  host = AppHost.start();
  page = await freshPage();
  await page.data.initDatabase();
  vi.stubGlobal('Worker', InThreadWorker);
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
});

afterEach(async () => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  await host.stop();
  await service.stop();
});

afterAll(() => console.log(['members benchmark', ...figures].join('\n')));

describe('members', () => {
  it(`imports a ${IMPORT_ROWS}-row workbook`, async () => {
    const office = (await loadStandIn()).seedCongregation;
    await signIn(page, office);
    const { initTranslations } = await import('../../web/frame/i18n');
    initTranslations();
    const { ExcelImportDialog } = await import('../../web/members/excel/ExcelImportDialog');
    const file = membersWorkbook(IMPORT_ROWS);
    let done = false;
    render(<ExcelImportDialog isOpen form="members" onClose={() => undefined} onImportComplete={() => (done = true)} />);

    const started = performance.now();
    fireEvent.change(document.querySelector('input[type=file]')!, { target: { files: [file] } });
    const confirm = await screen.findByRole('button', { name: `ייבא (${IMPORT_ROWS})` }, { timeout: 120_000 });
    const previewed = performance.now();
    fireEvent.click(confirm);
    await screen.findByText(`${IMPORT_ROWS} מתפללים יובאו`, undefined, { timeout: 1_200_000 });
    const finished = performance.now();
    if (!done) throw new Error('the import did not finish');
    const created = await host.sql.select("SELECT COUNT(*) AS n FROM members WHERE last_name LIKE 'משפחה%'");
    figures.push(
      `import of ${IMPORT_ROWS} rows: file ${(file.size / 1024).toFixed(0)} KiB, parse and preview ${seconds(previewed - started)}, ` +
        `create with write-through ${seconds(finished - previewed)} (${((finished - previewed) / IMPORT_ROWS).toFixed(1)} ms a row), ` +
        `${created[0].n} rows stored`,
    );
  });

  it('first paint of the members screen on a large congregation', async () => {
    const db = await page.data.initDatabase();
    await generateCongregation(db, LARGE_CONGREGATION, new Date(2025, 11, 27));
    const { initTranslations } = await import('../../web/frame/i18n');
    initTranslations();
    const { MembersPage } = await import('../../web/members/MembersPage');
    const started = performance.now();
    render(<MembersPage currentUser={null} />);
    await screen.findByText(`${LARGE_CONGREGATION.members} מתפללים רשומים`, undefined, { timeout: 120_000 });
    const painted = performance.now();
    const cards = document.querySelectorAll('.member-card').length;
    figures.push(
      `members screen first paint: ${LARGE_CONGREGATION.members} members with ${LARGE_CONGREGATION.years} years of sales, ` +
        `${cards} cards in ${seconds(painted - started)} (jsdom; load through the SQL plugin included)`,
    );
  });
});
