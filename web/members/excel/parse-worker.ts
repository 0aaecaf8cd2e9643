// Reads a workbook's first sheet inside a worker, so that a crafted file can neither hold up
// the page nor reach its objects: the page ends the worker after one file or at a time limit,
// and takes back only plain rows of cells.
import { read, utils } from 'xlsx';

type Answer = { ok: true; rows: unknown[][] } | { ok: false; message: string };

self.onmessage = (event: MessageEvent<ArrayBuffer>) => {
  let answer: Answer;
  try {
    const workbook = read(new Uint8Array(event.data), { type: 'array', sheets: 0, cellFormula: false, cellHTML: false });
    const first = workbook.SheetNames[0];
    const sheet = first === undefined ? undefined : workbook.Sheets[first];
    const rows = sheet ? utils.sheet_to_json<unknown[]>(sheet, { header: 1, raw: true, blankrows: false }) : [];
    answer = { ok: true, rows };
  } catch (error) {
    answer = { ok: false, message: error instanceof Error ? error.message : String(error) };
  }
  self.postMessage(answer);
};
