import type { UnpaidMember } from '../scanning/dashboard/unpaid-member';

export interface ReminderModalProps {
  isOpen: boolean;
  onClose: () => void;
  member?: UnpaidMember;
  members?: UnpaidMember[];
  onSent?: (sent: number, failed: number) => void;
}

// The payment reminder by e-mail to one buyer or to several. This form only names its buyers;
// writing and sending the message is not here yet.
export function ReminderModal({ isOpen, onClose, member, members }: ReminderModalProps) {
  if (!isOpen) return null;
  const recipients = member ? [member] : (members ?? []);
  const title = member
    ? `תזכורת תשלום - ${member.firstName} ${member.lastName}`
    : `שליחת תזכורת ל-${recipients.filter((m) => m.email).length} מתפללים`;
  return (
    <div className="reminder-modal-overlay" onClick={onClose}>
      <div className="reminder-modal" onClick={(e) => e.stopPropagation()}>
        <div className="reminder-modal-header">
          <h3>{title}</h3>
          <button type="button" className="reminder-modal-close" onClick={onClose} aria-label="סגור">
            ✕
          </button>
        </div>
        <div className="reminder-modal-footer">
          <button type="button" className="btn-cancel" onClick={onClose}>
            ביטול
          </button>
        </div>
      </div>
    </div>
  );
}
