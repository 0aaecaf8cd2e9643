// The page's side of frame decoding: reads a video's current frame into the page's own canvas and
// hands its pixels to the decoding worker, which answers the code's text. Without a worker (none
// can start, or it failed) the frame is decoded on the page's thread.
//
// Only pixels cross to the worker, never a picture: this web view backs an ImageBitmap of a video
// with the page's GPU drawing context, and such a bitmap drawn and released in a worker damages
// that context's resource cache, which later ends the page's process.
import type { DecodeAnswer, DecodeRequest } from './decode-messages';
import { decodePixels } from './qr-decode';

let worker: Worker | null = null;
let workerFailed = false;
let nextId = 1;
const waiting = new Map<number, (answer: DecodeAnswer) => void>();

function answerAllWaiting(): void {
  for (const [id, settle] of waiting) settle({ id, text: null });
  waiting.clear();
}

function decodingWorker(): Worker | null {
  if (worker || workerFailed) return worker;
  try {
    // A bundled file of the application's origin: this web view refuses workers made from blobs.
    worker = new Worker(new URL('./decode-worker.ts', import.meta.url), { type: 'module' });
  } catch (error) {
    console.error('QR decoding worker unavailable:', error);
    workerFailed = true;
    return null;
  }
  worker.onmessage = (event: MessageEvent<DecodeAnswer>) => {
    const settle = waiting.get(event.data.id);
    waiting.delete(event.data.id);
    settle?.(event.data);
  };
  worker.onerror = (event) => {
    console.error('QR decoding worker failed:', event.message);
    worker?.terminate();
    worker = null;
    workerFailed = true;
    answerAllWaiting();
  };
  return worker;
}

function ask(target: Worker, request: DecodeRequest): Promise<DecodeAnswer> {
  return new Promise((resolve) => {
    waiting.set(request.id, resolve);
    target.postMessage(request, [request.pixels]);
  });
}

/** The frame's RGBA pixels, drawn at the video's own size into the given canvas. */
function framePixels(video: HTMLVideoElement, canvas: HTMLCanvasElement): ImageData | null {
  if (canvas.width !== video.videoWidth) canvas.width = video.videoWidth;
  if (canvas.height !== video.videoHeight) canvas.height = video.videoHeight;
  // Read back often: the engine keeps such a canvas in memory, off the GPU.
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) return null;
  context.drawImage(video, 0, 0, canvas.width, canvas.height);
  return context.getImageData(0, 0, canvas.width, canvas.height);
}

/** The text of the QR code in the video's current frame, or null. */
export async function decodeVideoFrame(video: HTMLVideoElement, canvas: HTMLCanvasElement): Promise<string | null> {
  const pixels = framePixels(video, canvas);
  if (!pixels) return null;
  const target = decodingWorker();
  if (!target) return decodePixels(pixels.data, pixels.width, pixels.height);
  const answer = await ask(target, { id: nextId++, pixels: pixels.data.buffer, width: pixels.width, height: pixels.height });
  return answer.text;
}
