// One camera frame's QR code, read by jsQR over the whole frame at its own size; only dark codes
// on a light field are looked for (the cards are printed that way).
import jsQR from 'jsqr';

export function decodePixels(pixels: Uint8ClampedArray, width: number, height: number): string | null {
  return jsQR(pixels, width, height, { inversionAttempts: 'dontInvert' })?.data ?? null;
}
