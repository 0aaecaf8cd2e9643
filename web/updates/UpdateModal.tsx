import { useState } from 'react';
import { downloadFile, openFile } from '../host-api/files';
import { getCurrentWindow } from '../host-api/window';
import { updateFileName } from './update-file-name';

export interface UpdateModalProps {
  isOpen: boolean;
  onClose: () => void;
  latestVersion: string;
  releaseNotes?: string | null;
  fileSize?: string | number | null;
  /** Empty when the offer carries no address. */
  downloadUrl: string;
  /** Called with the saved file's full path. */
  onDownloadComplete: (path: string) => void;
}

type Phase = 'idle' | 'downloading' | 'completed' | 'installing' | 'error';

const CLOSE_AFTER_INSTALL_START_MS = 1000;
const INSTALL_ERROR = 'לא ניתן לפתוח את קובץ ההתקנה';

function messageOf(failure: unknown): string {
  if (typeof failure === 'string') return failure;
  if (failure instanceof Error) return failure.message;
  return String(failure);
}

function isShown(text: string | number | null | undefined): text is string | number {
  return text !== undefined && text !== null && text !== '';
}

// The dialog that downloads a new version through the host and hands it to the desktop's
// installer. It keeps its phase while it is hidden, so a download that ends meanwhile shows.
export function UpdateModal({
  isOpen,
  onClose,
  latestVersion,
  releaseNotes,
  fileSize,
  downloadUrl,
  onDownloadComplete,
}: UpdateModalProps) {
  const [phase, setPhase] = useState<Phase>('idle');
  const [errorText, setErrorText] = useState('');
  const [savedPath, setSavedPath] = useState<string | null>(null);

  if (!isOpen) return null;

  const startDownload = async () => {
    setPhase('downloading');
    setErrorText('');
    const filename = updateFileName(downloadUrl, latestVersion);
    console.log('[UpdateModal] Starting download:', downloadUrl);
    try {
      const path = await downloadFile(downloadUrl, filename);
      console.log('[UpdateModal] Download complete:', path);
      setSavedPath(path);
      setPhase('completed');
      onDownloadComplete(path);
    } catch (failure) {
      console.error('[UpdateModal] Download error:', failure);
      setErrorText(messageOf(failure));
      setPhase('error');
    }
  };

  const startInstall = async () => {
    if (!savedPath) return;
    setPhase('installing');
    try {
      await openFile(savedPath);
      // The application ends while the installer runs.
      setTimeout(() => {
        getCurrentWindow()
          .close()
          .catch(() => {});
      }, CLOSE_AFTER_INSTALL_START_MS);
    } catch (failure) {
      console.error('[UpdateModal] Install error:', failure);
      setErrorText(INSTALL_ERROR);
      setPhase('error');
    }
  };

  const retry = () => {
    setPhase('idle');
    setErrorText('');
  };

  return (
    <div className="update-modal-overlay" onClick={onClose}>
      <div className="update-modal" dir="rtl" onClick={(e) => e.stopPropagation()}>
        <div className="update-modal-header">
          <h2>עדכון זמין</h2>
          <button type="button" className="update-modal-close" onClick={onClose}>
            ✕
          </button>
        </div>
        <div className="update-modal-content">
          <div className="update-version-row">
            <span className="update-version-badge">גרסה {latestVersion}</span>
            {isShown(fileSize) && (
              <span className="update-file-size" dir="auto">
                {String(fileSize)}
              </span>
            )}
          </div>
          {isShown(releaseNotes) && (
            <div className="update-notes">
              <h3>מה חדש:</h3>
              <p>{releaseNotes}</p>
            </div>
          )}

          {phase === 'idle' && (
            <div className="update-buttons">
              <button type="button" className="update-btn update-btn-primary" onClick={startDownload}>
                הורד עכשיו
              </button>
              <button type="button" className="update-btn update-btn-secondary" onClick={onClose}>
                אחר כך
              </button>
            </div>
          )}

          {phase === 'downloading' && (
            <div className="update-progress">
              <div className="update-progress-track">
                <div className="update-progress-fill" />
              </div>
              <p className="update-status">מוריד את העדכון...</p>
              {isShown(fileSize) && (
                <p className="update-file-size" dir="auto">
                  {String(fileSize)}
                </p>
              )}
            </div>
          )}

          {phase === 'completed' && (
            <div className="update-result">
              <div className="update-success-mark">✓</div>
              <p className="update-status">ההורדה הושלמה!</p>
              <button type="button" className="update-btn update-btn-success" onClick={startInstall}>
                התקן עכשיו
              </button>
              <p className="update-note">האפליקציה תיסגר להתקנה</p>
            </div>
          )}

          {phase === 'installing' && (
            <div className="update-result">
              <div className="update-spinner" />
              <p className="update-status">מפעיל את ההתקנה...</p>
            </div>
          )}

          {phase === 'error' && (
            <div className="update-result">
              <div className="update-error-mark">✕</div>
              <p className="update-error-text">{errorText}</p>
              <div className="update-buttons">
                <button type="button" className="update-btn update-btn-primary" onClick={retry}>
                  נסה שוב
                </button>
                <button type="button" className="update-btn update-btn-secondary" onClick={onClose}>
                  סגור
                </button>
              </div>
            </div>
          )}
        </div>
      </div>
    </div>
  );
}
