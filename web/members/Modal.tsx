import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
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

export interface ModalButtonsProps {
  submitText: string;
  onSubmit: () => void;
  onCancel: () => void;
  disabled?: boolean;
}

/** The footer of the records' dialogs: the main action, then cancel. */
export function ModalButtons({ submitText, onSubmit, onCancel, disabled }: ModalButtonsProps) {
  const { t } = useTranslation();
  return (
    <>
      <button type="button" className="btn btn-primary" disabled={disabled} onClick={onSubmit}>
        {submitText}
      </button>
      <button type="button" className="btn btn-secondary" onClick={onCancel}>
        {t('common.cancel')}
      </button>
    </>
  );
}
