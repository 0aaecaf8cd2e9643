// The dialog's header: the title that switches between scanning and manual entry, the camera
// permission request, and the close button.
import type { CameraPermission } from './camera-permission';
import { CameraIcon, CrossIcon, SwapIcon } from './icons';

interface DialogHeaderProps {
  manualMode: boolean;
  onToggleMode: () => void;
  permission: CameraPermission;
  errorText: string;
  onAllow: () => void;
  onReset: () => void;
  onClose: () => void;
}

export function DialogHeader({ manualMode, onToggleMode, permission, errorText, onAllow, onReset, onClose }: DialogHeaderProps) {
  return (
    <div className="scanning-modal-header">
      <button type="button" className="scanning-modal-title clickable" onClick={onToggleMode}>
        {manualMode ? 'הזנה ידנית' : 'סריקת QR'}
        <SwapIcon />
      </button>
      {permission === 'pending' && (
        <div className="header-permission-request">
          <CameraIcon />
          <span>יש לאשר גישה למצלמה</span>
          <button type="button" className="header-permission-btn allow" onClick={onAllow}>
            אפשר
          </button>
        </div>
      )}
      {permission === 'denied' && (
        <div className="header-permission-request denied">
          <CameraIcon />
          <span>{errorText || 'הגישה למצלמה נדחתה'}</span>
          <button type="button" className="header-permission-btn allow" onClick={onAllow}>
            נסה שוב
          </button>
          <button type="button" className="header-permission-btn reset" onClick={onReset}>
            אפס הרשאות
          </button>
        </div>
      )}
      <button type="button" className="scanning-modal-close" onClick={onClose} aria-label="סגור">
        <CrossIcon />
      </button>
    </div>
  );
}
