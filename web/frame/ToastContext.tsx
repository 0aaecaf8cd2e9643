import { createContext, useCallback, useContext, useMemo, useRef, useState, type ReactNode } from 'react';
import { ToastIcon } from './ToastIcon';

export type ToastType = 'success' | 'error' | 'info';

export interface Toast {
  id: number;
  message: string;
  type: ToastType;
}

export interface ToastOperations {
  showToast(message: string, type?: ToastType): void;
  showDownloadSuccess(fileName?: string): void;
}

const TOAST_LIFETIME_MS = 3000;

export const ToastContext = createContext<ToastOperations | undefined>(undefined);

export function downloadSuccessText(fileName?: string): string {
  return fileName
    ? `המסמך "${fileName}" הורד בהצלחה לתיקיית ההורדות`
    : 'המסמך הורד בהצלחה לתיקיית ההורדות';
}

export function ToastProvider({ children }: { children: ReactNode }) {
  const [toasts, setToasts] = useState<Toast[]>([]);
  const lastId = useRef(0);

  const removeToast = useCallback((id: number) => {
    setToasts((list) => list.filter((toast) => toast.id !== id));
  }, []);

  const showToast = useCallback(
    (message: string, type: ToastType = 'success') => {
      lastId.current += 1;
      const id = lastId.current;
      setToasts((list) => [...list, { id, message, type }]);
      setTimeout(() => removeToast(id), TOAST_LIFETIME_MS);
    },
    [removeToast],
  );

  const showDownloadSuccess = useCallback(
    (fileName?: string) => showToast(downloadSuccessText(fileName), 'success'),
    [showToast],
  );

  const operations = useMemo(() => ({ showToast, showDownloadSuccess }), [showToast, showDownloadSuccess]);

  return (
    <ToastContext.Provider value={operations}>
      {children}
      <div className="toast-container">
        {toasts.map((toast) => (
          <div key={toast.id} className={`toast toast-${toast.type}`} onClick={() => removeToast(toast.id)}>
            <div className="toast-icon">
              <ToastIcon type={toast.type} />
            </div>
            <div className="toast-content">
              <div className="toast-message">{toast.message}</div>
            </div>
            <div className="toast-progress" />
          </div>
        ))}
      </div>
    </ToastContext.Provider>
  );
}

export function useToast(): ToastOperations {
  const operations = useContext(ToastContext);
  if (!operations) throw new Error('useToast must be used within a ToastProvider');
  return operations;
}
