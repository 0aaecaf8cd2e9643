// The four workbook operations of the members and mitzvot screens.
import { memberRowsFrom, mitzvaRowsFrom, type MemberImportRow, type MitzvaImportRow } from './import-rows';
import { readFirstSheetRows, type ReadOptions } from './workbook-reader';

export { exportMembersToExcel, exportMitzvotToExcel } from './workbook-export';

export async function importMembersFromExcel(file: Blob, options?: ReadOptions): Promise<MemberImportRow[]> {
  return memberRowsFrom(await readFirstSheetRows(file, options));
}

export async function importMitzvotFromExcel(file: Blob, options?: ReadOptions): Promise<MitzvaImportRow[]> {
  return mitzvaRowsFrom(await readFirstSheetRows(file, options));
}
