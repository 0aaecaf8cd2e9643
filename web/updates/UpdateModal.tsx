export interface UpdateModalProps {
  isOpen: boolean;
  onClose: () => void;
  latestVersion: string;
  releaseNotes?: string;
  fileSize?: number;
  downloadUrl: string;
  onDownloadComplete: (path: string) => void;
}

// The dialog that offers a new version.
export function UpdateModal({ isOpen, onClose, latestVersion, releaseNotes }: UpdateModalProps) {
  if (!isOpen) return null;
  return (
    <div className="modal-overlay" onClick={onClose}>
      <div className="modal" onClick={(e) => e.stopPropagation()}>
        <button type="button" className="modal-close" onClick={onClose} aria-label="סגור">
          ✕
        </button>
        <h2>גרסה חדשה זמינה: {latestVersion}</h2>
        {releaseNotes && <p>{releaseNotes}</p>}
      </div>
    </div>
  );
}
