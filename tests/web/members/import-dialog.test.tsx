// The import dialog: what it says about a file that gives nothing, the phone note, and a
// failed row followed by a retry of the rest.
import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../../web/frame/i18n';
import { ExcelImportDialog } from '../../../web/members/excel/ExcelImportDialog';
import { ImportFileProblem, type MemberImportRow } from '../../../web/members/excel/import-rows';

const calls = vi.hoisted(() => ({
  importMembers: vi.fn<(file: Blob) => Promise<MemberImportRow[]>>(),
  createMember: vi.fn<(row: MemberImportRow) => Promise<void>>(),
}));
vi.mock('../../../web/members/excel/excel-transfer', () => ({
  importMembersFromExcel: calls.importMembers,
  importMitzvotFromExcel: vi.fn(),
}));
vi.mock('../../../web/members/creation-turn', () => ({
  createMemberInTurn: calls.createMember,
  createMitzvaInTurn: vi.fn(),
}));

initTranslations();

const pick = () => {
  const input = document.querySelector<HTMLInputElement>('input[type=file]')!;
  fireEvent.change(input, { target: { files: [new File(['x'], 'list.xlsx')] } });
};

function open(onImportComplete = vi.fn()) {
  render(<ExcelImportDialog isOpen form="members" onClose={vi.fn()} onImportComplete={onImportComplete} />);
  return onImportComplete;
}

describe('import dialog', { timeout: 30_000 }, () => {
  beforeEach(() => {
    calls.importMembers.mockReset();
    calls.createMember.mockReset();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });

  it('names the missing columns of a file and stays on the pick step', async () => {
    calls.importMembers.mockRejectedValue(new ImportFileProblem('missingColumns', ['שם פרטי', 'שם משפחה']));
    open();
    pick();
    expect(await screen.findByText('בקובץ חסרות העמודות: שם פרטי, שם משפחה')).toBeTruthy();
    expect(screen.getByText('ייבוא מתפללים מאקסל')).toBeTruthy();
  });

  it('notes phones read from number cells in the preview', async () => {
    calls.importMembers.mockResolvedValue([
      { firstName: 'א', lastName: 'ב', phone: '0501111111' },
      { firstName: 'ג', lastName: 'ד', phone: '501234567', phoneFromNumber: true },
    ]);
    open();
    pick();
    expect(await screen.findByText('בשורות 2 הטלפון נשמר בקובץ כמספר, ולכן ה-0 שבתחילתו אבד')).toBeTruthy();
  });

  it('a failed row: alert, the created count, then a retry offers only the rest', async () => {
    const rows = ['ראשון', 'שני', 'שלישי'].map((firstName) => ({ firstName, lastName: 'ל' }));
    calls.importMembers.mockResolvedValue(rows);
    calls.createMember
      .mockResolvedValueOnce()
      .mockRejectedValueOnce(new Error('לא מחובר - יש להתחבר כדי להוסיף מתפללים'))
      .mockResolvedValue();
    const alerts = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
    const completed = open();
    pick();
    fireEvent.click(await screen.findByRole('button', { name: 'ייבא (3)' }));
    expect(await screen.findByRole('button', { name: 'ייבא (2)' })).toBeTruthy();
    expect(alerts).toHaveBeenCalledWith('שגיאה: Error: לא מחובר - יש להתחבר כדי להוסיף מתפללים');
    expect(screen.getByText(/נוצרו 1 שורות. שורה 2 \(שני ל\) נכשלה/)).toBeTruthy();
    expect(completed).not.toHaveBeenCalled();

    fireEvent.click(screen.getByRole('button', { name: 'ייבא (2)' }));
    expect(await screen.findByText('3 מתפללים יובאו')).toBeTruthy();
    expect(calls.createMember.mock.calls.map(([row]) => row.firstName)).toEqual(['ראשון', 'שני', 'שני', 'שלישי']);
    expect(completed).toHaveBeenCalledOnce();
  });
});
