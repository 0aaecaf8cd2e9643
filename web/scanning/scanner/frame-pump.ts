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
 * Calls `onFrame` for each new frame the video presents, and at the latest one camera frame
 * period after the last call: this web view reports a video's frames only when it draws the page,
 * which a busy dialog does far less often than the camera delivers. Where the video element
 * cannot report its frames, animation frames take their place. Answers the function that stops
 * the watching.
 */
export function watchFrames(video: HTMLVideoElement, frameMs: number, onFrame: () => void): () => void {
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const tick = () => {
    if (stopped) return;
    clearTimeout(timer);
    timer = setTimeout(tick, frameMs);
    onFrame();
  };
  timer = setTimeout(tick, frameMs);
  let cancelWatch: () => void;
  if (typeof video.requestVideoFrameCallback === 'function') {
    let handle = 0;
    const next = () => {
      tick();
      if (!stopped) handle = video.requestVideoFrameCallback(next);
    };
    handle = video.requestVideoFrameCallback(next);
    cancelWatch = () => video.cancelVideoFrameCallback(handle);
  } else {
    let handle = 0;
    const next = () => {
      tick();
      if (!stopped) handle = requestAnimationFrame(next);
    };
    handle = requestAnimationFrame(next);
    cancelWatch = () => cancelAnimationFrame(handle);
  }
  return () => {
    stopped = true;
    clearTimeout(timer);
    cancelWatch();
  };
}

/** The time between two frames of the stream's camera (30 a second when it does not say). */
export function cameraFrameMs(stream: MediaStream | null): number {
  const rate = stream?.getVideoTracks?.()[0]?.getSettings().frameRate;
  return 1000 / (rate && rate > 0 ? rate : 30);
}
