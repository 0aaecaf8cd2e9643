// Stand-in for the purchase cart dialog: the props its owner passes, nothing of the sale yet.
import type { Member, TicketWithPurchaser } from '../data/types';

export interface PurchaseCartDialogProps {
  isOpen: boolean;
  onClose: () => void;
  members: Member[];
  mitzvot: TicketWithPurchaser[];
  onSave: (
    memberId: number,
    cart: unknown[],
    send: boolean,
    message?: string,
    subject?: string,
  ) => Promise<void>;
  onPriceChange: () => void;
  initialMember?: Member | null;
  initialCart?: unknown[] | null;
  weekNumber: number;
  year: number;
  parashaName?: string;
  shabbatDate?: string;
}

export function PurchaseCartDialog({ isOpen, onClose }: PurchaseCartDialogProps) {
  if (!isOpen) return null;
  return (
    <div className="modal-overlay" role="dialog">
      <button type="button" onClick={onClose}>
        סגור
      </button>
    </div>
  );
}

export default PurchaseCartDialog;
