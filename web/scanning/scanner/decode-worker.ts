// Decodes camera frames off the page's thread, one request at a time: the page sends a frame's
// pixels and gets back the text of the QR code in it, or null.
import type { DecodeAnswer, DecodeRequest } from './decode-messages';
import { decodePixels } from './qr-decode';

self.onmessage = (event: MessageEvent<DecodeRequest>) => {
  const { id, pixels, width, height } = event.data;
  let reply: DecodeAnswer;
  try {
    reply = { id, text: decodePixels(new Uint8ClampedArray(pixels), width, height) };
  } catch (error) {
    console.error('QR decode failed:', error);
    reply = { id, text: null };
  }
  self.postMessage(reply);
};
