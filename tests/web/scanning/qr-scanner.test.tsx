// The QR scanner's camera handling: its choice of camera, and that no path leaves a camera held.
import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { QRScanner } from '../../../web/scanning/QRScanner';
import { cameraEntries, preferredCamera } from '../../../web/scanning/scanner/cameras';
import { ScanMemory, SCAN_LOCK_MS } from '../../../web/scanning/scanner/scan-memory';

function fakeStream() {
  const track = { stop: vi.fn() };
  return { track, stream: { getTracks: () => [track] } as unknown as MediaStream };
}

function installCamera(getUserMedia: () => Promise<MediaStream>) {
  Object.defineProperty(navigator, 'mediaDevices', {
    configurable: true,
    value: {
      getUserMedia: vi.fn(getUserMedia),
      enumerateDevices: vi.fn(async () => [
        { kind: 'videoinput', deviceId: 'cam-1', label: 'Integrated Camera' },
        { kind: 'audioinput', deviceId: 'mic', label: 'Mic' },
      ]),
    },
  });
}

describe('camera choice', () => {
  it('takes the first camera that looks like a rear one, else the first', () => {
    const devices = (labels: string[]) =>
      cameraEntries(labels.map((label, i) => ({ kind: 'videoinput', deviceId: `d${i}`, label }) as MediaDeviceInfo));
    const cases: [string[], string][] = [
      [['Front', 'camera 0, facing front', 'Back Camera'], 'd1'],
      [['Front', 'Rear lens'], 'd1'],
      [['HD Webcam', 'ENVIRONMENT cam'], 'd1'],
      [['HD Webcam', 'USB Camera'], 'd0'],
      [['', ''], 'd0'],
    ];
    for (const [labels, chosen] of cases) expect(preferredCamera(devices(labels))?.deviceId, labels.join('|')).toBe(chosen);
    expect(devices(['', '']).map((c) => c.label)).toEqual(['מצלמה 1', 'מצלמה 2']);
    expect(preferredCamera([])).toBeUndefined();
  });

  it('remembers a card while it stays in sight and takes it again once it was away', () => {
    let now = 0;
    const memory = new ScanMemory(SCAN_LOCK_MS, () => now);
    expect(memory.accept('MTZ-1')).toBe(true);
    now = 1000;
    expect(memory.accept('MBR-2'), 'locked').toBe(false);
    expect(memory.accept('MTZ-1')).toBe(false);
    for (now = 1600; now < 6000; now += 500) expect(memory.accept('MTZ-1'), `still in sight at ${now}`).toBe(false);
    // Ten seconds without a camera (the next scanner starting), then the card still there.
    now += 10_000;
    memory.resume();
    now += SCAN_LOCK_MS - 1;
    expect(memory.accept('MTZ-1')).toBe(false);
    now += SCAN_LOCK_MS;
    expect(memory.accept('MTZ-1')).toBe(true);
    const own = new ScanMemory(null, () => now);
    expect(own.accept('A')).toBe(true);
    now += 60_000;
    expect(own.accept('A')).toBe(false);
    own.reset();
    expect(own.accept('A')).toBe(true);
  });
});

describe('QRScanner', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    Reflect.deleteProperty(navigator, 'mediaDevices');
  });

  it('without the media-devices interface reports nothing and opens nothing', async () => {
    const onError = vi.fn();
    const { container } = render(<QRScanner onScan={vi.fn()} onError={onError} />);
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(container.textContent).not.toContain('טוען מצלמה...');
    expect(onError).not.toHaveBeenCalled();
  });

  it('with autoStart off lists and opens nothing', async () => {
    const { track, stream } = fakeStream();
    installCamera(async () => stream);
    const { container } = render(<QRScanner onScan={vi.fn()} autoStart={false} />);
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(navigator.mediaDevices.getUserMedia).not.toHaveBeenCalled();
    expect(container.textContent).not.toContain('טוען מצלמה...');
    expect(container.querySelector('video')?.style.display).toBe('none');
    expect(track.stop).not.toHaveBeenCalled();
  });

  it('a picture that never comes is reported and its camera released', async () => {
    const streams = [fakeStream(), fakeStream()];
    let next = 0;
    installCamera(async () => streams[next++]!.stream);
    const onError = vi.fn();
    render(<QRScanner onScan={vi.fn()} onError={onError} />);
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(streams[0]!.track.stop, 'the probe is stopped at once').toHaveBeenCalled();
    expect(streams[1]!.track.stop).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(5000));
    expect(onError).toHaveBeenCalledWith('שגיאת מצלמה: Timeout waiting for video');
    expect(streams[1]!.track.stop).toHaveBeenCalled();
  });

  it('unmounting while the camera starts releases it', async () => {
    const streams = [fakeStream(), fakeStream()];
    let next = 0;
    installCamera(async () => streams[next++]!.stream);
    const { unmount } = render(<QRScanner onScan={vi.fn()} />);
    await act(() => vi.advanceTimersByTimeAsync(10));
    unmount();
    expect(streams[1]!.track.stop).toHaveBeenCalled();
  });

  it('a refused camera is reported with its text', async () => {
    installCamera(async () => {
      throw Object.assign(new Error('denied'), { name: 'NotAllowedError' });
    });
    const onError = vi.fn();
    const { container } = render(<QRScanner onScan={vi.fn()} onError={onError} />);
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(onError).toHaveBeenCalledWith('יש לאשר גישה למצלמה בהגדרות האפליקציה');
    expect(container.textContent).not.toContain('טוען מצלמה...');
  });
});
