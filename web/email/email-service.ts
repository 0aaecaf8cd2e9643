// Stand-in for the e-mail service: answers a failure without sending.
import type { ServiceResult } from '../account/types';

export async function sendTemplatedEmail(
  _to: string,
  _recipientName: string,
  _message: string,
  _synagogueName = 'בית הכנסת',
  _subject?: string,
): Promise<ServiceResult> {
  return { success: false, error: 'שירות המייל לא מוגדר. אנא חבר Gmail או הוסף מפתח Resend בהגדרות.' };
}
