// The camera list of the QR scanner and the Hebrew texts of its failures.

export interface CameraEntry {
  deviceId: string;
  label: string;
}

/** The video inputs in the system's order; a device without a label is named by its place. */
export function cameraEntries(devices: readonly MediaDeviceInfo[]): CameraEntry[] {
  return devices
    .filter((device) => device.kind === 'videoinput')
    .map((device, index) => ({ deviceId: device.deviceId, label: device.label || `מצלמה ${index + 1}` }));
}

/** The first camera that looks like a rear one, else the first of the list. */
export function preferredCamera(cameras: readonly CameraEntry[]): CameraEntry | undefined {
  const rear = cameras.find((camera) => {
    const label = camera.label.toLowerCase();
    return label.includes('back') || label.includes('rear') || label.includes('environment') || camera.label.includes('0');
  });
  return rear ?? cameras[0];
}

export const facingMode = (front: boolean) => (front ? 'user' : 'environment');

export function listingFailureText(error: unknown): string | null {
  if (!(error instanceof Error)) return null;
  if (error.name === 'NotAllowedError') return 'יש לאשר גישה למצלמה בהגדרות האפליקציה';
  return `שגיאה בטעינת מצלמות: ${error.message}`;
}

export function startFailureText(error: unknown): string {
  if (!(error instanceof Error)) return 'לא ניתן לגשת למצלמה. ודא שהתרת גישה למצלמה.';
  switch (error.name) {
    case 'NotAllowedError':
      return 'גישה למצלמה נדחתה. יש לאשר גישה בהגדרות המערכת.';
    case 'NotFoundError':
      return 'לא נמצאה מצלמה במערכת.';
    case 'NotReadableError':
      return 'המצלמה בשימוש על ידי תוכנה אחרת.';
    default:
      return `שגיאת מצלמה: ${error.message}`;
  }
}

export const VIDEO_WAIT_MS = 5000;

/** Waits for the video's metadata: fails on the element's error and after 5,000 ms. */
export function waitForMetadata(video: HTMLVideoElement): Promise<void> {
  return new Promise((resolve, reject) => {
    const done = (error?: Error) => {
      clearTimeout(timer);
      video.removeEventListener('loadedmetadata', onLoaded);
      video.removeEventListener('error', onError);
      if (error) reject(error);
      else resolve();
    };
    const onLoaded = () => done();
    const onError = () => done(new Error('Video load error'));
    const timer = setTimeout(() => done(new Error('Timeout waiting for video')), VIDEO_WAIT_MS);
    video.addEventListener('loadedmetadata', onLoaded);
    video.addEventListener('error', onError);
    if (video.readyState >= HTMLMediaElement.HAVE_METADATA) done();
  });
}

export function stopStream(stream: MediaStream | null | undefined): void {
  stream?.getTracks().forEach((track) => track.stop());
}
