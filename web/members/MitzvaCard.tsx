import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import type { Ticket } from '../data/types';
import { CardActions, DeleteConfirm } from './CardActions';
import { displayCode } from './display-code';
import { ShieldCheckIcon } from './icons';

export interface MitzvaCardProps {
  mitzva: Ticket;
  confirmingDelete: boolean;
  onEdit: (mitzva: Ticket) => void;
  onPrint: (mitzva: Ticket) => void;
  onAskDelete: (id: number) => void;
  onDelete: (id: number) => void;
  onCancelDelete: () => void;
}

/** One mitzva's card; unchanged cards are not rendered again when the screen's state changes. */
export const MitzvaCard = memo(function MitzvaCard(props: MitzvaCardProps) {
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
      <CardActions
        onEdit={() => props.onEdit(mitzva)}
        onPrint={() => props.onPrint(mitzva)}
        onDelete={() => props.onAskDelete(mitzva.id)}
      />
      {props.confirmingDelete && (
        <DeleteConfirm
          message={t('mitzvot.messages.confirmDelete')}
          onYes={() => props.onDelete(mitzva.id)}
          onNo={props.onCancelDelete}
        />
      )}
    </div>
  );
});
