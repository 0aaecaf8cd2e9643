import type { AccountUser } from './frame-types';

export interface SettingsDialogProps {
  onClose: () => void;
  onLoginSuccess: (user: AccountUser) => void;
}

// The settings dialog (its tabs come with the settings screen).
export function SettingsDialog({ onClose }: SettingsDialogProps) {
  return (
    <div className="modal-overlay" onClick={onClose}>
      <div className="modal settings-modal" onClick={(e) => e.stopPropagation()}>
        <button type="button" className="modal-close" onClick={onClose} aria-label="סגור">
          ✕
        </button>
      </div>
    </div>
  );
}
