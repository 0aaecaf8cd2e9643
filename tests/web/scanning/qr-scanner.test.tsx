// The QR scanner's camera handling: its choice of camera, and that no path leaves a camera held.
import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { QRScanner } from '../../../web/scanning/QRScanner';
import { cameraEntries, preferredCamera } from '../../../web/scanning/scanner/cameras';
import { FramePump } from '../../../web/scanning/scanner/frame-pump';
import { ScanMemory } from '../../../web/scanning/scanner/scan-memory';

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

});

describe('scan memory', () => {
  // Each step at a time in ms: a decoded text with whether it is accepted, the scanner's reset
  // (every handled code gives a new one), or the next camera starting to look.
  type Step = [at: number, text: string, accepted: boolean] | [at: number, event: 'reset' | 'resume'];
  const cases: [string, Step[]][] = [
    [
      'the same card in view is read once, across new scanners and the time without a camera',
      [[0, 'MTZ-1', true], [400, 'MTZ-1', false], [1400, 'MTZ-1', false], [2800, 'MTZ-1', false], [2900, 'reset'],
        [12_900, 'resume'], [14_300, 'MTZ-1', false], [15_700, 'MTZ-1', false]],
    ],
    [
      'the same card counts again after 1.5 s out of sight',
      [[0, 'MTZ-1', true], [1000, 'MTZ-1', false], [2499, 'MTZ-1', false], [3999, 'MTZ-1', true]],
    ],
    [
      'another card is taken at once after the reset that follows each handled code',
      [[0, 'MBR-1', true], [120, 'reset'], [150, 'resume'], [180, 'MTZ-1', true], [300, 'reset'], [320, 'MBR-2', true]],
    ],
    [
      'without a reset the lock refuses other codes for 1.5 s',
      [[0, 'MBR-1', true], [1000, 'MTZ-1', false], [1499, 'MTZ-1', false], [1500, 'MTZ-1', true]],
    ],
    [
      'a reset lifts the lock but keeps the card still in view refused',
      [[0, 'MTZ-1', true], [50, 'reset'], [100, 'MTZ-1', false], [110, 'MTZ-2', true], [1700, 'MTZ-1', true]],
    ],
  ];
  it.each(cases)('%s', (_name, steps) => {
    let now = 0;
    const memory = new ScanMemory(() => now);
    for (const [at, what, accepted] of steps) {
      now = at;
      if (what === 'reset') memory.reset();
      else if (what === 'resume') memory.resume();
      else expect(memory.accept(what), `${what} at ${at} ms`).toBe(accepted);
    }
  });
});

describe('frame loop', () => {
  it('decodes one frame at a time: frames during a decode are skipped, the newest taken when it ends', async () => {
    const decodes: ((text: string | null) => void)[] = [];
    const take = vi.fn(() => new Promise<string | null>((resolve) => decodes.push(resolve)));
    const onText = vi.fn((text: string) => text === 'MTZ-2');
    const pump = new FramePump(take, onText);
    const settle = async (text: string | null) => {
      decodes.shift()!(text);
      await Promise.resolve();
      await Promise.resolve();
    };
    pump.frame();
    pump.frame();
    pump.frame();
    pump.frame();
    expect(take, 'frames during a decode are not queued').toHaveBeenCalledTimes(1);
    await settle(null);
    expect(take, 'the newest frame is taken at once').toHaveBeenCalledTimes(2);
    await settle('MTZ-1');
    expect(onText).toHaveBeenCalledWith('MTZ-1');
    expect(take, 'no frame came meanwhile').toHaveBeenCalledTimes(2);
    pump.frame();
    await settle('MTZ-2');
    pump.frame();
    expect(take, 'an accepted code ends the loop').toHaveBeenCalledTimes(3);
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
