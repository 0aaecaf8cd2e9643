// The page's workbook worker run on a Node worker thread: the same module, bundled, with the
// worker globals mapped onto the thread's port.
import { build } from 'esbuild';
import { resolve } from 'node:path';
import { Worker } from 'node:worker_threads';
import type { ParserWorker, SpawnParser } from '../../../web/members/excel/workbook-reader';

const ENTRY = resolve(__dirname, '../../../web/members/excel/parse-worker.ts');

const PRELUDE = `const { parentPort } = require('node:worker_threads');
globalThis.self = globalThis;
globalThis.postMessage = (message) => parentPort.postMessage(message);
parentPort.on('message', (data) => globalThis.onmessage && globalThis.onmessage({ data }));
`;

let source: Promise<string> | undefined;

function workerSource(): Promise<string> {
  source ??= build({ entryPoints: [ENTRY], bundle: true, write: false, format: 'cjs', platform: 'node', logLevel: 'silent' }).then(
    (result) => PRELUDE + result.outputFiles[0].text,
  );
  return source;
}

/** Spawns parser threads; `spawned` counts them and `alive` those not yet ended. */
export async function nodeParser() {
  const code = await workerSource();
  const threads = new Set<Worker>();
  const counts = { spawned: 0 };
  const spawn: SpawnParser = () => {
    const thread = new Worker(code, { eval: true });
    threads.add(thread);
    counts.spawned += 1;
    thread.on('exit', () => threads.delete(thread));
    const worker: ParserWorker = {
      onmessage: null,
      onerror: null,
      postMessage: (data) => thread.postMessage(new Uint8Array(data)),
      terminate: () => void thread.terminate(),
    };
    thread.on('message', (data) => worker.onmessage?.({ data } as MessageEvent));
    thread.on('error', (error) => worker.onerror?.({ message: error.message } as ErrorEvent));
    return worker;
  };
  return { spawn, counts, alive: () => threads.size };
}
