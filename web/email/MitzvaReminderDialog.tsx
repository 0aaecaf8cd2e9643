// Stand-in for the reminder dialog of one sold mitzva.
import type { TicketWithPurchaser } from '../data/types';

export type ReminderChannel = 'whatsapp' | 'sms' | 'email';

export interface MitzvaReminderDialogProps {
  mitzva: TicketWithPurchaser;
  onClose: () => void;
  onSend: (channel: ReminderChannel, message: string) => Promise<void>;
}

export function MitzvaReminderDialog({ mitzva, onClose }: MitzvaReminderDialogProps) {
  return (
    <div className="modal-overlay" role="dialog" onClick={onClose}>
      {mitzva.name}
    </div>
  );
}

export default MitzvaReminderDialog;
