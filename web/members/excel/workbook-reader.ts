// Reading an outside workbook: size-checked, then parsed by a fresh worker that is ended after
// its answer or at the time limit, whichever comes first.

/** Larger files are refused before parsing; a members list of thousands of rows is far below. */
export const MAX_WORKBOOK_BYTES = 10 * 1024 * 1024;
/** A parse still running after this long is stopped and the file counts as unreadable. */
export const PARSE_TIME_LIMIT_MS = 15_000;

export interface ParserWorker {
  onmessage: ((event: MessageEvent) => void) | null;
  onerror: ((event: ErrorEvent) => void) | null;
  postMessage(data: ArrayBuffer, transfer: Transferable[]): void;
  terminate(): void;
}

export type SpawnParser = () => ParserWorker;

export interface ReadOptions {
  timeLimitMs?: number;
  maxBytes?: number;
  spawn?: SpawnParser;
}

const spawnPageWorker: SpawnParser = () =>
  new Worker(new URL('./parse-worker.ts', import.meta.url), { type: 'module' });

type WorkerAnswer = { ok: true; rows: unknown[][] } | { ok: false; message: string };

/** The first sheet's rows (arrays of cells, the first row the header row) of a workbook file. */
export async function readFirstSheetRows(file: Blob, options: ReadOptions = {}): Promise<unknown[][]> {
  const maxBytes = options.maxBytes ?? MAX_WORKBOOK_BYTES;
  if (file.size > maxBytes) throw new Error(`The file is larger than ${maxBytes} bytes`);
  const bytes = await file.arrayBuffer();
  return parseInWorker(bytes, options.timeLimitMs ?? PARSE_TIME_LIMIT_MS, options.spawn ?? spawnPageWorker);
}

function parseInWorker(bytes: ArrayBuffer, timeLimitMs: number, spawn: SpawnParser): Promise<unknown[][]> {
  return new Promise((resolve, reject) => {
    const worker = spawn();
    const finish = (settle: () => void) => {
      clearTimeout(timer);
      worker.terminate();
      settle();
    };
    const timer = setTimeout(
      () => finish(() => reject(new Error(`Reading the workbook took longer than ${timeLimitMs} ms`))),
      timeLimitMs,
    );
    worker.onmessage = (event) => {
      const answer = event.data as WorkerAnswer;
      if (answer?.ok && Array.isArray(answer.rows)) finish(() => resolve(answer.rows));
      else finish(() => reject(new Error(answer?.ok === false ? answer.message : 'Unreadable workbook')));
    };
    worker.onerror = (event) => finish(() => reject(new Error(event.message || 'Workbook reader failed')));
    worker.postMessage(bytes, [bytes]);
  });
}
