// Stand-in for the payment-reminder dialog.
import type { UnpaidMember } from './reminder-types';

export interface ReminderModalProps {
  isOpen: boolean;
  member?: UnpaidMember;
  members?: UnpaidMember[];
  onClose: () => void;
  onSent?: (sent: number, failed: number) => void;
}

export function ReminderModal({ isOpen, member, members, onClose }: ReminderModalProps) {
  if (!isOpen) return null;
  const names = member ? [member] : (members ?? []);
  return (
    <div className="modal-overlay" role="dialog" onClick={onClose}>
      <ul className="reminder-recipients">
        {names.map((m) => (
          <li key={m.id}>{`${m.firstName} ${m.lastName}`}</li>
        ))}
      </ul>
    </div>
  );
}

export default ReminderModal;
