import { formatShekels } from './format-shekels';
import type { UnpaidMember } from './unpaid-member';

export interface UnpaidWidgetProps {
  members: UnpaidMember[];
  totalUnpaid: number;
  onSendReminder: (memberId: number) => void;
  onSendAllReminders: () => void;
}

// The buyers who still owe, each with a reminder button, and a button that reminds them all.
export function UnpaidWidget({ members, totalUnpaid, onSendReminder, onSendAllReminders }: UnpaidWidgetProps) {
  return (
    <div className="widget unpaid-widget">
      <div className="unpaid-widget__header">
        <h3 className="widget-title">ממתינים לתשלום</h3>
        <span className="unpaid-widget__total">{formatShekels(totalUnpaid)}</span>
        <button type="button" className="unpaid-widget__send-all" title="שלח תזכורת לכולם" onClick={onSendAllReminders}>
          ✉
        </button>
      </div>
      {members.length === 0 ? (
        <p className="unpaid-widget__empty">אין ממתינים לתשלום</p>
      ) : (
        <ul className="unpaid-widget__list">
          {members.map((member) => (
            <li key={member.id} className="unpaid-widget__member">
              <span className="unpaid-widget__initials">
                {member.firstName.charAt(0)}
                {member.lastName.charAt(0)}
              </span>
              <span className="unpaid-widget__name">
                {member.firstName} {member.lastName}
              </span>
              <span className="unpaid-widget__amount">{formatShekels(member.amount)}</span>
              <button type="button" title="שלח תזכורת" onClick={() => onSendReminder(member.id)}>
                ✉
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
