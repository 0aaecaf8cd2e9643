// The camera card: the aiming frame over the scanner, the camera switch and the manual-entry button.
import { QRScanner } from '../QRScanner';
import type { ScanMemory } from '../scanner/scan-memory';
import { PencilIcon, SwitchCameraIcon } from './icons';

interface ScannerCardProps {
  onScan: (text: string) => void;
  onError: () => void;
  autoStart: boolean;
  resetCounter: number;
  useFrontCamera: boolean;
  scanMemory: ScanMemory;
  onSwitchCamera: () => void;
  onManualEntry: () => void;
}

export function ScannerCard(props: ScannerCardProps) {
  return (
    <div className="scanner-card">
      <div className="scanner-viewport">
        <div className="scanner-frame">
          <div className="scanner-line" />
        </div>
        <button
          type="button"
          className="scanner-camera-switch"
          title={props.useFrontCamera ? 'מצלמה אחורית' : 'מצלמה קדמית'}
          onClick={props.onSwitchCamera}
        >
          <SwitchCameraIcon />
        </button>
        <button type="button" className="scanner-manual-input-btn" title="הזנה ידנית" onClick={props.onManualEntry}>
          <PencilIcon />
        </button>
        <div className="scanner-video-container">
          {/* Every handled code gives a new scanner, which restarts the camera. */}
          <QRScanner
            key={props.resetCounter}
            onScan={props.onScan}
            onError={props.onError}
            autoStart={props.autoStart}
            resetTrigger={props.resetCounter}
            useFrontCamera={props.useFrontCamera}
            scanMemory={props.scanMemory}
          />
        </div>
      </div>
    </div>
  );
}
