// Decodes camera frames off the page's thread, one request at a time: the page sends a frame and
// gets back the text of the QR code in it, or null.
import type { DecodeAnswer, DecodeRequest } from './decode-messages';
import { decodePixels } from './qr-decode';

let canvas: OffscreenCanvas | null = null;
let context: OffscreenCanvasRenderingContext2D | null = null;

function picturePixels(bitmap: ImageBitmap): ImageData | null {
  if (typeof OffscreenCanvas === 'undefined') return null;
  if (!canvas || canvas.width !== bitmap.width || canvas.height !== bitmap.height) {
    canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    context = canvas.getContext('2d', { willReadFrequently: true });
  }
  if (!context) return null;
  context.drawImage(bitmap, 0, 0);
  return context.getImageData(0, 0, bitmap.width, bitmap.height);
}

function answer(request: DecodeRequest): DecodeAnswer {
  if ('bitmap' in request) {
    const pixels = picturePixels(request.bitmap);
    request.bitmap.close();
    if (!pixels) return { id: request.id, picturesUnreadable: true };
    return { id: request.id, text: decodePixels(pixels.data, pixels.width, pixels.height) };
  }
  return { id: request.id, text: decodePixels(new Uint8ClampedArray(request.pixels), request.width, request.height) };
}

self.onmessage = (event: MessageEvent<DecodeRequest>) => {
  let reply: DecodeAnswer;
  try {
    reply = answer(event.data);
  } catch (error) {
    console.error('QR decode failed:', error);
    reply = { id: event.data.id, text: null };
  }
  self.postMessage(reply);
};
