// Opens the purchase cart for the selected week from the dashboard's scan button.
import { useState } from 'react';
import { getMembers } from '../../data/members';
import { getTicketsWithPurchasers } from '../../data/reports';
import type { Member, TicketWithPurchaser, Week } from '../../data/types';
import { PurchaseCartDialog } from '../PurchaseCartDialog';
import { sendPurchaseSummary } from '../purchase-summary';
import type { SaveHandler } from './types';

export function CartLauncher({ week }: { week: Week }) {
  const [open, setOpen] = useState(false);
  const [members, setMembers] = useState<Member[]>([]);
  const [mitzvot, setMitzvot] = useState<TicketWithPurchaser[]>([]);

  const openCart = async () => {
    try {
      setMembers(await getMembers());
      setMitzvot(await getTicketsWithPurchasers(week.week_number, week.year));
      setOpen(true);
    } catch (error) {
      console.error('Error loading the cart lists:', error);
    }
  };

  const save: SaveHandler = async (memberId, _cart, send, message, subject) => {
    if (send) await sendPurchaseSummary(memberId, members, message ?? '', subject);
  };

  return (
    <>
      <button type="button" className="scan-btn" onClick={() => void openCart()}>
        📷 התחל סריקה
      </button>
      {open && (
        <PurchaseCartDialog
          isOpen
          onClose={() => setOpen(false)}
          members={members}
          mitzvot={mitzvot}
          onSave={save}
          onPriceChange={() => undefined}
          weekNumber={week.week_number}
          year={week.year}
          parashaName={week.parasha_name_he || week.holiday_name_he || undefined}
          shabbatDate={week.shabbat_date || undefined}
        />
      )}
    </>
  );
}
