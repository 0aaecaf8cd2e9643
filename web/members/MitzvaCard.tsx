import { useTranslation } from 'react-i18next';
import type { Ticket } from '../data/types';
import { CardActions, DeleteConfirm } from './CardActions';
import { displayCode } from './display-code';
import { ShieldCheckIcon } from './icons';

export interface MitzvaCardProps {
  mitzva: Ticket;
  confirmingDelete: boolean;
  onEdit: () => void;
  onPrint: () => void;
  onAskDelete: () => void;
  onDelete: () => void;
  onCancelDelete: () => void;
}

export function MitzvaCard(props: MitzvaCardProps) {
  const { t } = useTranslation();
  const { mitzva } = props;
  return (
    <div className="mitzva-card">
      <div className="record-card-top">
        <div className="mitzva-avatar">
          <ShieldCheckIcon />
        </div>
        <div className="record-card-title">
          <h3 className="record-name">{mitzva.name}</h3>
          <span className="record-code">מצווה-{displayCode(mitzva.code)}</span>
        </div>
      </div>
      <div className="mitzva-details">
        {mitzva.holidays_only === 1 ? (
          <span className="mitzva-badge holiday">{t('mitzvot.holidaysOnly')}</span>
        ) : (
          mitzva.available_on_holidays === 1 && (
            <span className="mitzva-badge available">{t('mitzvot.availableOnHolidays')}</span>
          )
        )}
        {mitzva.notes && <p className="mitzva-notes">{mitzva.notes}</p>}
      </div>
      <CardActions onEdit={props.onEdit} onPrint={props.onPrint} onDelete={props.onAskDelete} />
      {props.confirmingDelete && (
        <DeleteConfirm
          message={t('mitzvot.messages.confirmDelete')}
          onYes={props.onDelete}
          onNo={props.onCancelDelete}
        />
      )}
    </div>
  );
}
