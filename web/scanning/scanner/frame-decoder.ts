// The page's side of frame decoding: hands a video's current frame to the decoding worker (as a
// picture, or as its pixels where the worker cannot read pictures) and answers the code's text.
// Without a worker (none can start, or it failed) the frame is decoded on the page's thread.
import type { DecodeAnswer, DecodeRequest } from './decode-messages';
import { decodePixels } from './qr-decode';

let worker: Worker | null = null;
let workerFailed = false;
let sendPictures = typeof createImageBitmap === 'function';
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

function ask(target: Worker, request: DecodeRequest, transfer: Transferable[]): Promise<DecodeAnswer> {
  return new Promise((resolve) => {
    waiting.set(request.id, resolve);
    target.postMessage(request, transfer);
  });
}

/** The frame's RGBA pixels, drawn at the video's own size into the given canvas. */
function framePixels(video: HTMLVideoElement, canvas: HTMLCanvasElement): ImageData | null {
  if (canvas.width !== video.videoWidth) canvas.width = video.videoWidth;
  if (canvas.height !== video.videoHeight) canvas.height = video.videoHeight;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) return null;
  context.drawImage(video, 0, 0, canvas.width, canvas.height);
  return context.getImageData(0, 0, canvas.width, canvas.height);
}

/** The text of the QR code in the video's current frame, or null. */
export async function decodeVideoFrame(video: HTMLVideoElement, canvas: HTMLCanvasElement): Promise<string | null> {
  const target = decodingWorker();
  const id = nextId++;
  if (target && sendPictures) {
    const bitmap = await createImageBitmap(video);
    const answer = await ask(target, { id, bitmap }, [bitmap]);
    if ('picturesUnreadable' in answer) sendPictures = false;
    else return answer.text;
  }
  const pixels = framePixels(video, canvas);
  if (!pixels) return null;
  if (!target) return decodePixels(pixels.data, pixels.width, pixels.height);
  const { buffer } = pixels.data;
  const answer = await ask(target, { id, pixels: buffer, width: pixels.width, height: pixels.height }, [buffer]);
  return 'text' in answer ? answer.text : null;
}
