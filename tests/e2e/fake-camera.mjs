// A camera for end-to-end tests: the page's getUserMedia answers the stream of a canvas on which
// the test draws QR cards (generated here), so the scanner reads them like a real camera's picture.
import QRCode from 'qrcode';

export const FRAME = { width: 1280, height: 720 };

/**
 * Replaces the page's camera by the card canvas; survives until the page reloads. `onGpu` keeps
 * the canvas on the GPU instead (the engine's fault below, for the scanning soak to show).
 */
export async function installFakeCamera(driver, { onGpu = false } = {}) {
  await driver.executeScript(
    `const [width, height, onGpu] = arguments;
     if (window.__fakeCamera) return;
     const canvas = document.createElement('canvas');
     canvas.width = width;
     canvas.height = height;
     canvas.style.cssText = 'position:fixed;left:-20000px;top:0';
     document.body.appendChild(canvas);
     // Kept in memory like a real camera's frames, which reach the page in memory too: this
     // engine's canvas on the GPU, captured as a stream, corrupts the page's GPU resource cache
     // within minutes and ends the page's process (onGpu shows that).
     const context = canvas.getContext('2d', { willReadFrequently: !onGpu });
     const camera = { card: null, shownAt: 0, streams: 0, frames: 0 };
     camera.draw = () => {
       camera.frames += 1;
       context.fillStyle = '#fff';
       context.fillRect(0, 0, width, height);
       if (!camera.card) return;
       const { size, bits } = camera.card;
       const cell = Math.floor((height * 0.7) / (size + 8));
       const left = Math.floor((width - cell * size) / 2);
       const top = Math.floor((height - cell * size) / 2);
       context.fillStyle = '#000';
       for (let y = 0; y < size; y++)
         for (let x = 0; x < size; x++) if (bits[y * size + x]) context.fillRect(left + x * cell, top + y * cell, cell, cell);
     };
     camera.show = (card) => {
       camera.card = card;
       camera.draw();
       camera.shownAt = performance.now();
     };
     // A steady picture at a camera's 30 frames a second: each drawing is one frame of the
     // stream, on a fixed schedule (a late frame is not made up for, as with a real camera).
     const FRAME_MS = 1000 / 30;
     const startedAt = performance.now();
     let frame = 0;
     const tick = () => {
       camera.draw();
       const now = performance.now();
       frame = Math.max(frame + 1, Math.floor((now - startedAt) / FRAME_MS) + 1);
       setTimeout(tick, startedAt + frame * FRAME_MS - now);
     };
     tick();
     MediaDevices.prototype.getUserMedia = async function (constraints) {
       if (!constraints || !constraints.video) throw new DOMException('video only', 'NotSupportedError');
       camera.streams += 1;
       return canvas.captureStream(30);
     };
     MediaDevices.prototype.enumerateDevices = async function () {
       return [{ kind: 'videoinput', deviceId: 'fake-camera', groupId: 'fake', label: 'Test camera (back)', toJSON() { return this; } }];
     };
     window.__fakeCamera = camera;`,
    FRAME.width,
    FRAME.height,
    onGpu,
  );
}

/** The QR code of a card text, as rows of modules. */
export function qrCard(text) {
  const { modules } = QRCode.create(text, { errorCorrectionLevel: 'M' });
  return { size: modules.size, bits: Array.from(modules.data, (bit) => (bit ? 1 : 0)) };
}

/** Shows a card before the camera (or nothing, with null). */
export async function showCard(driver, text) {
  await driver.executeScript('window.__fakeCamera.show(arguments[0])', text === null ? null : qrCard(text));
}
