// The buyers who still owe, each with a reminder button, and one button for all of them.
import type { UnpaidMember } from '../email/reminder-types';
import { fullName, initials } from '../data/member-name';
import { formatShekels } from './format-shekels';
import { ClockIcon, EnvelopeIcon, SendIcon } from './icons';

export interface UnpaidWidgetProps {
  members: UnpaidMember[];
  totalUnpaid: number;
  onSendReminder: (memberId: number) => void;
  onSendAllReminders: () => void;
}

export function UnpaidWidget({ members, totalUnpaid, onSendReminder, onSendAllReminders }: UnpaidWidgetProps) {
  return (
    <div className="unpaid-widget">
      <div className="widget-header">
        <h3 className="widget-title">
          <ClockIcon />
          ממתינים לתשלום
          <span className="unpaid-total">{formatShekels(totalUnpaid)}</span>
        </h3>
        <button type="button" className="send-all-btn" title="שלח תזכורת לכולם" onClick={onSendAllReminders}>
          <SendIcon />
        </button>
      </div>
      {members.length === 0 ? (
        <div className="empty-state compact">אין ממתינים לתשלום</div>
      ) : (
        <div className="unpaid-list">
          {members.map((member) => (
            <div key={member.id} className="unpaid-item">
              <div className="unpaid-item-avatar">{initials(member)}</div>
              <div className="unpaid-item-info">
                <div className="unpaid-item-name">{fullName(member)}</div>
                <div className="unpaid-item-amount">{formatShekels(member.amount)}</div>
              </div>
              <button
                type="button"
                className="unpaid-item-btn"
                title="שלח תזכורת"
                onClick={() => onSendReminder(member.id)}
              >
                <EnvelopeIcon />
              </button>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
