import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import { fullName, initials } from '../data/member-name';
import type { MemberWithPurchaseCount } from '../data/types';
import { CardActions, DeleteConfirm } from './CardActions';
import { displayCode } from './display-code';
import { MailIcon, PhoneIcon } from './icons';

const shekels = new Intl.NumberFormat('he-IL', {
  style: 'currency',
  currency: 'ILS',
  maximumFractionDigits: 0,
});

export interface MemberCardProps {
  member: MemberWithPurchaseCount;
  own: boolean;
  confirmingDelete: boolean;
  onEdit: (member: MemberWithPurchaseCount) => void;
  onPrint: (member: MemberWithPurchaseCount) => void;
  onAskDelete: (id: number) => void;
  onDelete: (id: number) => void;
  onCancelDelete: () => void;
}

/** One member's card; unchanged cards are not rendered again when the screen's state changes. */
export const MemberCard = memo(function MemberCard(props: MemberCardProps) {
  const { t } = useTranslation();
  const { member, own } = props;
  return (
    <div className={`member-card${own ? ' gabbai-card' : ''}`}>
      <div className="record-card-top">
        <div className={`member-avatar${own ? ' gabbai-avatar' : ''}`}>
          {initials(member)}
        </div>
        <div className="record-card-title">
          <h3 className="record-name">
            {fullName(member)}
          </h3>
          <span className="record-code">מתפלל-{displayCode(member.code)}</span>
        </div>
      </div>
      <div className="member-contact">
        {member.phone && (
          <div className="member-contact-row" dir="ltr">
            <PhoneIcon />
            <span>{member.phone}</span>
          </div>
        )}
        {member.email && (
          <div className="member-contact-row" dir="ltr">
            <MailIcon />
            <span>{member.email}</span>
          </div>
        )}
      </div>
      <div className="member-stats">
        <div className="member-stat">
          <strong>{member.purchase_count || 0}</strong>
          <span>{t('members.stats.purchases')}</span>
        </div>
        <div className="member-stat">
          <strong>{shekels.format(member.purchase_total || 0)}</strong>
          <span>{t('members.stats.total')}</span>
        </div>
        <div className="member-stat">
          <strong>{shekels.format(member.debt_total || 0)}</strong>
          <span>{t('members.stats.debt')}</span>
        </div>
      </div>
      <CardActions
        onEdit={() => props.onEdit(member)}
        onPrint={() => props.onPrint(member)}
        onDelete={() => props.onAskDelete(member.id)}
      />
      {props.confirmingDelete && (
        <DeleteConfirm
          message={t('members.messages.confirmDelete')}
          onYes={() => props.onDelete(member.id)}
          onNo={props.onCancelDelete}
        />
      )}
    </div>
  );
});
