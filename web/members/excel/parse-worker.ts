// Reads a workbook's first sheet inside a worker, so that a crafted file can neither hold up
// the page nor reach its objects: the page ends the worker after one file or at a time limit,
// and takes back only plain rows of cells.
import { firstSheetRows } from './first-sheet';

type Answer = { ok: true; rows: unknown[][] } | { ok: false; message: string };

self.onmessage = (event: MessageEvent<ArrayBuffer>) => {
  let answer: Answer;
  try {
    answer = { ok: true, rows: firstSheetRows(event.data) };
  } catch (error) {
    answer = { ok: false, message: error instanceof Error ? error.message : String(error) };
  }
  self.postMessage(answer);
};
