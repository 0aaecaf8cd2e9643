import type { ReactNode } from 'react';
import { CrossIcon } from './icons';

export interface ModalProps {
  title: ReactNode;
  onClose: () => void;
  className?: string;
  children: ReactNode;
  footer: ReactNode;
}

/** A dialog box over the dimmed backdrop; a click on the backdrop closes it, one inside does not. */
export function Modal({ title, onClose, className, children, footer }: ModalProps) {
  return (
    <div className="records-modal-overlay" onClick={onClose}>
      <div className={`records-modal ${className ?? ''}`} role="dialog" onClick={(e) => e.stopPropagation()}>
        <div className="records-modal-header">
          <h2>{title}</h2>
          <button type="button" className="records-modal-close" onClick={onClose} aria-label="סגור">
            <CrossIcon />
          </button>
        </div>
        <div className="records-modal-body">{children}</div>
        <div className="records-modal-footer">{footer}</div>
      </div>
    </div>
  );
}
