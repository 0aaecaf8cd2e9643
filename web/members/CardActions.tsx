import { useTranslation } from 'react-i18next';
import { BinIcon, PencilIcon, PrinterIcon } from './icons';

export interface CardActionsProps {
  onEdit: () => void;
  onPrint: () => void;
  onDelete: () => void;
}

export function CardActions({ onEdit, onPrint, onDelete }: CardActionsProps) {
  const { t } = useTranslation();
  return (
    <div className="record-actions">
      <button type="button" className="record-action edit" onClick={onEdit}>
        <PencilIcon />
        <span>{t('common.edit')}</span>
      </button>
      <button type="button" className="record-action print" onClick={onPrint}>
        <PrinterIcon />
        <span>{t('common.print')}</span>
      </button>
      <button type="button" className="record-action delete" onClick={onDelete} aria-label={t('common.delete')}>
        <BinIcon />
      </button>
    </div>
  );
}

export interface DeleteConfirmProps {
  message: string;
  onYes: () => void;
  onNo: () => void;
}

/** The confirmation that covers one card. */
export function DeleteConfirm({ message, onYes, onNo }: DeleteConfirmProps) {
  const { t } = useTranslation();
  return (
    <div className="delete-confirm">
      <p>{message}</p>
      <div className="delete-confirm-actions">
        <button type="button" className="delete-confirm-yes" onClick={onYes}>
          {t('common.yes')}
        </button>
        <button type="button" className="delete-confirm-no" onClick={onNo}>
          {t('common.no')}
        </button>
      </div>
    </div>
  );
}
