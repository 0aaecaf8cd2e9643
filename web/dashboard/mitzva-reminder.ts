// A payment reminder for one sold mitzva, by WhatsApp, SMS or e-mail.
import type { TicketWithPurchaser } from '../data/types';
import type { ReminderChannel } from '../email/MitzvaReminderDialog';
import { sendTemplatedEmail } from '../email/email-service';
import { openWithDesktop } from '../host-api/shell';
import { markReminderSentSync } from '../sync/purchases-sync';
import { smsLink, whatsappLink } from './reminder-links';

export interface ReminderTexts {
  noPhone: string;
  noEmail: string;
}

/** Failure texts are the Error's message. A link counts as sent once the desktop took it. */
export async function deliverMitzvaReminder(
  row: TicketWithPurchaser,
  channel: ReminderChannel,
  message: string,
  texts: ReminderTexts,
): Promise<void> {
  if (channel === 'whatsapp' || channel === 'sms') {
    if (!row.purchaser_phone) throw new Error(texts.noPhone);
    const link = channel === 'whatsapp' ? whatsappLink(row.purchaser_phone, message) : smsLink(row.purchaser_phone, message);
    try {
      await openWithDesktop(link);
    } catch (failure) {
      throw new Error(typeof failure === 'string' ? failure : String(failure), { cause: failure });
    }
  } else {
    if (!row.purchaser_email) throw new Error(texts.noEmail);
    const result = await sendTemplatedEmail(row.purchaser_email, row.purchaser_name ?? '', message, 'בית הכנסת');
    if (!result.success) throw new Error(result.error || 'שגיאה בשליחת המייל');
  }
  if (row.link_id !== null) await markReminderSentSync(row.link_id);
}

/** The banner after the payment-reminder dialog sent, or null when nothing was attempted. */
export function bulkReminderMessage(sent: number, failed: number): { type: 'success' | 'error'; text: string } | null {
  if (sent > 0) {
    const failures = failed > 0 ? `, ${failed} נכשלו` : '';
    return { type: 'success', text: `נשלחו ${sent} תזכורות בהצלחה${failures}` };
  }
  if (failed > 0) return { type: 'error', text: `שליחת ${failed} תזכורות נכשלה` };
  return null;
}
