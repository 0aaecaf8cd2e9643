// Creates import rows one after another and tells how far it got, so that a retry offers only
// the rows not yet created.
import { LocalWriteError } from '../../sync/records-sync';

export interface ImportFailure<T> {
  row: T;
  /** 1-based place of the failed row among the rows of this run. */
  rowNumber: number;
  error: unknown;
}

export interface ImportRunResult<T> {
  created: number;
  /** Rows never created, the failed one first; empty after a full run. */
  remaining: T[];
  failure?: ImportFailure<T>;
}

export async function createRowsInOrder<T>(
  rows: readonly T[],
  createRow: (row: T) => Promise<void>,
  onRowDone: (done: number) => void,
): Promise<ImportRunResult<T>> {
  for (let index = 0; index < rows.length; index += 1) {
    const row = rows[index];
    try {
      await createRow(row);
    } catch (error) {
      // The service has the record although the local write failed: offering it again would
      // create it twice.
      const createdOnService = error instanceof LocalWriteError;
      const created = index + (createdOnService ? 1 : 0);
      return { created, remaining: rows.slice(created), failure: { row, rowNumber: index + 1, error } };
    }
    onRowDone(index + 1);
  }
  return { created: rows.length, remaining: [] };
}
