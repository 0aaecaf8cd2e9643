// Texts of the import dialog for files that give nothing to import and for a partial import.
import type { FileProblem } from './import-rows';

export function fileProblemText(problem: FileProblem, missingColumns: readonly string[]): string {
  switch (problem) {
    case 'empty':
      return 'הקובץ ריק: בגיליון הראשון אין נתונים';
    case 'noHeader':
      return 'בקובץ אין שורת כותרות: השורה הראשונה צריכה להכיל את שמות העמודות';
    case 'missingColumns':
      return `בקובץ חסרות העמודות: ${missingColumns.join(', ')}`;
    case 'noRows':
      return 'בקובץ אין שורות לייבוא';
  }
}

export function partialImportText(created: number, failedRow: number, failedName: string, remaining: number): string {
  return `נוצרו ${created} שורות. שורה ${failedRow} (${failedName}) נכשלה; ${remaining} השורות שלא נוצרו מוצגות לייבוא חוזר.`;
}

export function numericPhoneText(rowNumbers: readonly number[]): string {
  return `בשורות ${rowNumbers.join(', ')} הטלפון נשמר בקובץ כמספר, ולכן ה-0 שבתחילתו אבד`;
}
