// The messages between the page and the frame-decoding worker.

/** A frame to decode: as a picture the worker reads itself, or as its RGBA pixels. */
export type DecodeRequest =
  | { id: number; bitmap: ImageBitmap }
  | { id: number; pixels: ArrayBuffer; width: number; height: number };

/** The code found (null when none), or word that the worker cannot read pictures. */
export type DecodeAnswer = { id: number; text: string | null } | { id: number; picturesUnreadable: true };
