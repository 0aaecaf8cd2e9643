// The scanner's frame loop: the camera's frames pace it, and at most one frame is being decoded at
// a time. A frame that comes while a decode runs is not queued; when the decode ends, the newest
// frame (if one came) is taken at once, so a slow decode skips frames instead of falling behind.

/** Takes the current frame and decodes it; null when there is no picture to take. */
export type TakeFrame = () => Promise<string | null> | null;
/** Told each text decoded; answers true to end the loop (a code was accepted). */
export type OnText = (text: string) => boolean;

export class FramePump {
  private decoding = false;
  private frameWaiting = false;
  private stopped = false;

  constructor(
    private readonly take: TakeFrame,
    private readonly onText: OnText,
  ) {}

  /** A new frame is there. */
  frame(): void {
    if (this.stopped) return;
    if (this.decoding) {
      this.frameWaiting = true;
      return;
    }
    this.frameWaiting = false;
    const decode = this.take();
    if (!decode) return;
    this.decoding = true;
    void decode
      .catch((error: unknown) => {
        console.error('QR decode failed:', error);
        return null;
      })
      .then((text) => {
        this.decoding = false;
        if (this.stopped) return;
        if (text !== null && this.onText(text)) {
          this.stopped = true;
          return;
        }
        if (this.frameWaiting) this.frame();
      });
  }

  stop(): void {
    this.stopped = true;
  }
}

/**
 * Calls `onFrame` for each new frame the video presents; on animation frames where the video
 * element cannot report its frames. Answers the function that stops the watching.
 */
export function watchFrames(video: HTMLVideoElement, onFrame: () => void): () => void {
  let stopped = false;
  if (typeof video.requestVideoFrameCallback === 'function') {
    let handle = 0;
    const next = () => {
      if (stopped) return;
      onFrame();
      handle = video.requestVideoFrameCallback(next);
    };
    handle = video.requestVideoFrameCallback(next);
    return () => {
      stopped = true;
      video.cancelVideoFrameCallback(handle);
    };
  }
  let handle = 0;
  const next = () => {
    if (stopped) return;
    onFrame();
    handle = requestAnimationFrame(next);
  };
  handle = requestAnimationFrame(next);
  return () => {
    stopped = true;
    cancelAnimationFrame(handle);
  };
}
