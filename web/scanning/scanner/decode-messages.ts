// The messages between the page and the frame-decoding worker.

/** A frame to decode: its RGBA pixels, handed over (transferred), not copied. */
export type DecodeRequest = { id: number; pixels: ArrayBuffer; width: number; height: number };

/** The code found, or null when none. */
export type DecodeAnswer = { id: number; text: string | null };
