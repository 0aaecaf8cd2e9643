// The e-mail service: templated sending through the configured delivery.
// Least form: no delivery is configured yet, so every send answers the service's "not
// configured" failure; nothing is ever reported as sent.
import type { ServiceResult } from '../account/types';

export const NOT_CONFIGURED = 'שירות המייל לא מוגדר. אנא חבר Gmail או הוסף מפתח Resend בהגדרות.';

export interface EmailResult extends ServiceResult {
  messageId?: string;
  method?: string;
}

export async function sendTemplatedEmail(
  _toEmail: string,
  _toName: string,
  _message: string,
  _synagogueName: string = 'בית הכנסת',
  _subject?: string,
): Promise<EmailResult> {
  return { success: false, error: NOT_CONFIGURED };
}
