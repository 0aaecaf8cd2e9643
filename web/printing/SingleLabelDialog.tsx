// Printing one member's or mitzva's label: for now the dialog names the label and closes.
import { useTranslation } from 'react-i18next';
import type { Member, Ticket } from '../data/types';

export interface SingleLabelDialogProps {
  /** The record whose card was clicked; none while the dialog is closed. */
  target: Member | Ticket | null;
  isMitzva: boolean;
  onClose: () => void;
}

export function SingleLabelDialog({ target, isMitzva, onClose }: SingleLabelDialogProps) {
  const { t } = useTranslation();
  if (!target) return null;
  const keys = isMitzva ? 'mitzvot.printPosition' : 'members.printPosition';
  const name = 'name' in target ? target.name : `${target.first_name} ${target.last_name}`;
  return (
    <div className="records-modal-overlay" onClick={onClose}>
      <div className="records-modal single-label-dialog" role="dialog" onClick={(e) => e.stopPropagation()}>
        <div className="records-modal-header">
          <h2>{t(`${keys}.title`)}</h2>
        </div>
        <div className="records-modal-body">
          <p>{name}</p>
        </div>
        <div className="records-modal-footer">
          <button type="button" className="btn btn-secondary" onClick={onClose}>
            {t('common.cancel')}
          </button>
        </div>
      </div>
    </div>
  );
}
