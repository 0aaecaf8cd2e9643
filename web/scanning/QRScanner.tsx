// The camera QR reader: lists the cameras, shows the chosen one's picture, hands its frames to
// a worker that decodes them with jsQR, and hands each newly read card text to `onScan`. The
// camera stops after the first accepted code, and on every path that leaves the scanner.
import { useCallback, useEffect, useRef, useState, type CSSProperties } from 'react';
import {
  cameraEntries,
  facingMode,
  listingFailureText,
  preferredCamera,
  startFailureText,
  stopStream,
  waitForMetadata,
} from './scanner/cameras';
import { decodeVideoFrame } from './scanner/frame-decoder';
import { cameraFrameMs, FramePump, watchFrames } from './scanner/frame-pump';
import { ScanMemory } from './scanner/scan-memory';

export interface QRScannerProps {
  onScan: (text: string) => void;
  onError?: (message: string) => void;
  autoStart?: boolean;
  resetTrigger?: number;
  useFrontCamera?: boolean;
  /** A memory of accepted codes shared by successive scanners; a scanner keeps its own without it. */
  scanMemory?: ScanMemory;
}

/** From the frame taken to its code accepted; the scan benchmark reads these. */
function markDecode(takenAt: number): void {
  performance.measure('scan-decode', { start: takenAt });
}

function hasMediaDevices(): boolean {
  return typeof navigator !== 'undefined' && !!navigator.mediaDevices?.getUserMedia;
}

const loadingBox: CSSProperties = {
  width: '100%',
  height: 200,
  display: 'flex',
  flexDirection: 'column',
  alignItems: 'center',
  justifyContent: 'center',
  background: '#1a1a1a',
  borderRadius: 12,
  color: '#fff',
};

const spinner: CSSProperties = {
  width: 40,
  height: 40,
  border: '3px solid #333',
  borderTopColor: '#C9A86C',
  borderRadius: '50%',
  animation: 'spin 1s linear infinite',
  marginBottom: 10,
};

export function QRScanner({
  onScan,
  onError,
  autoStart = true,
  resetTrigger = 0,
  useFrontCamera = false,
  scanMemory,
}: QRScannerProps) {
  const [selectedCamera, setSelectedCamera] = useState('');
  const [listed, setListed] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [running, setRunning] = useState(false);

  const videoRef = useRef<HTMLVideoElement>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const streamRef = useRef<MediaStream | null>(null);
  const autoStartDone = useRef(false);
  const mounted = useRef(true);
  const ownMemory = useRef<ScanMemory | null>(null);
  const memory = scanMemory ?? (ownMemory.current ??= new ScanMemory());
  const latest = useRef({ onScan, onError, memory });
  useEffect(() => {
    latest.current = { onScan, onError, memory };
  });

  const replaceStream = (stream: MediaStream | null) => {
    if (streamRef.current !== stream) stopStream(streamRef.current);
    streamRef.current = stream;
  };

  const stopCamera = useCallback(() => {
    replaceStream(null);
    if (videoRef.current) videoRef.current.srcObject = null;
    if (mounted.current) setRunning(false);
  }, []);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      replaceStream(null);
    };
  }, []);

  // Listing: camera access first, so that the devices carry their labels.
  useEffect(() => {
    if (!autoStart) return;
    let cancelled = false;
    const list = async () => {
      if (!hasMediaDevices()) throw Object.assign(new Error('no media devices'), { name: 'NoMediaDevices' });
      const probe = await navigator.mediaDevices.getUserMedia({
        video: { facingMode: { ideal: facingMode(useFrontCamera) } },
      });
      stopStream(probe);
      return cameraEntries(await navigator.mediaDevices.enumerateDevices());
    };
    list()
      .then((found) => {
        if (cancelled) return;
        setError(null);
        setSelectedCamera((current) => current || preferredCamera(found)?.deviceId || '');
      })
      .catch((failure: unknown) => {
        if (cancelled) return;
        if (failure instanceof Error && failure.name === 'NoMediaDevices') {
          setError('ממשק המצלמה אינו זמין');
          return;
        }
        console.error('Error loading cameras:', failure);
        const message = listingFailureText(failure);
        setError(message);
        if (message) latest.current.onError?.(message);
      })
      .finally(() => {
        if (!cancelled) setListed(true);
      });
    return () => {
      cancelled = true;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- listed again only when autoStart turns on
  }, [autoStart]);

  // The frame loop: the camera's frames are decoded, one at a time, until a code is accepted.
  useEffect(() => {
    const video = videoRef.current;
    if (!running || !video) return;
    latest.current.memory.resume();
    let takenAt = 0;
    const takeFrame = () => {
      const canvas = canvasRef.current;
      // WebKitGTK keeps a playing camera stream at HAVE_FUTURE_DATA on nearly every frame, so
      // any frame with a current picture is decoded.
      if (!canvas || video.readyState < HTMLMediaElement.HAVE_CURRENT_DATA || video.videoWidth === 0) return null;
      const at = performance.now();
      return decodeVideoFrame(video, canvas).then((text) => {
        takenAt = at;
        return text;
      });
    };
    const onText = (text: string) => {
      if (!latest.current.memory.accept(text)) return false;
      markDecode(takenAt);
      latest.current.onScan(text);
      // The owner's first command for the code goes out before the camera is torn down.
      setTimeout(stopCamera, 0);
      return true;
    };
    const pump = new FramePump(takeFrame, onText);
    const unwatch = watchFrames(video, cameraFrameMs(streamRef.current), () => pump.frame());
    return () => {
      pump.stop();
      unwatch();
    };
  }, [running, stopCamera]);

  const startCamera = useCallback(
    async (deviceId: string) => {
      let stream: MediaStream | null = null;
      try {
        stream = await navigator.mediaDevices.getUserMedia({
          video: {
            ...(deviceId ? { deviceId: { ideal: deviceId } } : {}),
            facingMode: { ideal: facingMode(useFrontCamera) },
            width: { ideal: 1280 },
            height: { ideal: 720 },
          },
        });
        if (!mounted.current) {
          stopStream(stream);
          return;
        }
        replaceStream(stream);
        const video = videoRef.current;
        if (!video) throw new Error('Video load error');
        video.srcObject = stream;
        await waitForMetadata(video);
        await video.play();
        if (mounted.current && streamRef.current === stream) setRunning(true);
      } catch (failure) {
        console.error('Camera error:', failure);
        // A failed start never keeps the camera held.
        if (stream && streamRef.current === stream) stopCamera();
        else stopStream(stream);
        if (mounted.current) latest.current.onError?.(startFailureText(failure));
      }
    },
    [useFrontCamera, stopCamera],
  );

  useEffect(() => {
    if (!autoStart || !listed || error || !selectedCamera || running || autoStartDone.current) return;
    autoStartDone.current = true;
    void startCamera(selectedCamera);
  }, [autoStart, listed, error, selectedCamera, running, startCamera]);

  useEffect(() => {
    if (resetTrigger > 0) latest.current.memory.reset();
  }, [resetTrigger]);

  // Loading lasts from mount until the first listing ends; with autoStart off nothing shows.
  const loading = autoStart && !listed;

  return (
    <div className="scanner-container" style={{ position: 'relative', width: '100%', height: '100%' }}>
      <div style={{ position: 'relative', borderRadius: 12, overflow: 'hidden', width: '100%', height: '100%' }}>
        <video
          ref={videoRef}
          playsInline
          muted
          autoPlay
          style={{
            width: '100%',
            height: '100%',
            objectFit: 'cover',
            background: '#000',
            display: running ? 'block' : 'none',
          }}
        />
        {loading && (
          <div style={loadingBox}>
            <div style={spinner} />
            <span>טוען מצלמה...</span>
          </div>
        )}
        <canvas ref={canvasRef} style={{ display: 'none' }} />
      </div>
      <style>{'@keyframes pulse { 0%, 100% { opacity: 1; } 50% { opacity: 0.5; } }'}</style>
    </div>
  );
}

export default QRScanner;
