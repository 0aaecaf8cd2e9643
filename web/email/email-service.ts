// The one road for sending an e-mail: through the connected Gmail account, else (or when Gmail
// fails for a reason other than a lapsed sign-in) through the transactional e-mail web API.
// Nothing here throws: every failure comes back in the result.
import { fetchWithoutTimeout } from '../account/transport';
import { buildSettings } from '../config/build-settings';
import { sendEmailGmail } from '../host-api/mail';
import { getResendSettings } from './email-settings';
import {
  getGmailAccessToken,
  getGmailUserEmail,
  getGmailUserName,
  isGmailConnected,
  loadGmailTokens,
  markGmailTokenLapsed,
} from './gmail-connection';
import { DEFAULT_SYNAGOGUE_NAME } from './server-template';
import { escapeHtml, fillTemplate, getLocalTemplate } from './templates';

export interface EmailMessage {
  to: string;
  subject?: string;
  html?: string;
  text?: string;
}

export interface SendResult {
  success: boolean;
  error?: string;
  /** Only from the web API: the id of its answer. */
  messageId?: string;
  /** The road that gave the result; absent when the address was refused first. */
  method?: 'gmail' | 'resend';
}

const GENERIC_SEND_ERROR = 'שגיאה בשליחת המייל';
const GMAIL_NOT_CONNECTED = 'Gmail לא מחובר. אנא התחבר מחדש.';
const GMAIL_SIGN_IN_LAPSED = 'פג תוקף ההרשאה. אנא התחבר מחדש ל-Gmail.';
const NO_EMAIL_SERVICE = 'שירות המייל לא מוגדר. אנא חבר Gmail או הוסף מפתח Resend בהגדרות.';

/** A local part and a domain joined by one at sign, no white space, a dot inside the domain. */
export function isValidEmailAddress(address: string): boolean {
  return /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(address);
}

function describe(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure ?? '');
}

export async function sendViaGmail(message: EmailMessage): Promise<SendResult> {
  const accessToken = await getGmailAccessToken();
  const fromEmail = getGmailUserEmail();
  if (!accessToken || !fromEmail) return { success: false, error: GMAIL_NOT_CONNECTED, method: 'gmail' };
  console.log('Sending Gmail message to:', message.to, 'subject:', message.subject);
  try {
    await sendEmailGmail({
      accessToken,
      toEmail: message.to,
      toName: message.to.split('@')[0]!,
      subject: message.subject ?? '',
      body: message.html || message.text || '',
      fromEmail,
      fromName: getGmailUserName() || fromEmail,
    });
    return { success: true, method: 'gmail' };
  } catch (failure) {
    const text = describe(failure);
    console.error('Gmail send error:', text);
    const lapsed = ['401', 'unauthorized', 'invalid_grant'].some((word) => text.includes(word));
    if (lapsed) markGmailTokenLapsed();
    return { success: false, error: lapsed ? GMAIL_SIGN_IN_LAPSED : text || GENERIC_SEND_ERROR, method: 'gmail' };
  }
}

function answerText(answer: Record<string, unknown>, key: string): string | undefined {
  const value = answer[key];
  return typeof value === 'string' && value !== '' ? value : undefined;
}

export async function sendViaResend(message: EmailMessage): Promise<SendResult> {
  const settings = await getResendSettings();
  if (!settings?.apiKey) return { success: false, error: NO_EMAIL_SERVICE, method: 'resend' };
  try {
    // Through the host: the web API answers no cross-origin requests from a page.
    const answer = await fetchWithoutTimeout(`${buildSettings.emailApiBase}/emails`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${settings.apiKey}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({
        from: `${settings.senderName} <${settings.senderEmail}>`,
        to: [message.to],
        subject: message.subject,
        html: message.html,
        text: message.text,
      }),
    });
    // Any status: the body must be JSON, else the message counts as not handed over.
    const parsed = JSON.parse(await answer.text()) as unknown;
    const body = parsed !== null && typeof parsed === 'object' ? (parsed as Record<string, unknown>) : {};
    if (answer.status >= 200 && answer.status < 300) {
      return { success: true, messageId: answerText(body, 'id'), method: 'resend' };
    }
    return {
      success: false,
      error: answerText(body, 'message') ?? answerText(body, 'error') ?? GENERIC_SEND_ERROR,
      method: 'resend',
    };
  } catch (failure) {
    console.error('Resend API error:', failure);
    return { success: false, error: describe(failure) || 'שגיאת רשת בשליחת המייל', method: 'resend' };
  }
}

export async function deliverEmail(message: EmailMessage): Promise<SendResult> {
  if (!message.to) return { success: false, error: 'כתובת מייל נדרשת.' };
  if (!isValidEmailAddress(message.to)) return { success: false, error: 'כתובת מייל לא תקינה.' };
  // The stores are read again for every message.
  await loadGmailTokens().catch(() => {});
  if (isGmailConnected()) {
    console.log('Sending via Gmail API...');
    const result = await sendViaGmail(message);
    // A lapsed or unusable sign-in is the user's to renew; the web API is not tried then.
    const needsSignIn = result.error?.includes('פג תוקף') || result.error?.includes('התחבר מחדש');
    if (result.success || needsSignIn) return result;
    console.log('Gmail failed, trying Resend fallback...');
  }
  return sendViaResend(message);
}

/**
 * Mails a plain-text message inside the local template. The name, the synagogue and the message
 * are escaped for the HTML body; the subject and the text body take them as they are.
 */
export function sendTemplatedEmail(
  to: string,
  memberName: string,
  message: string,
  synagogueName: string = DEFAULT_SYNAGOGUE_NAME,
  subject?: string,
): Promise<SendResult> {
  const template = getLocalTemplate('payment_reminder');
  const name = memberName || 'מתפלל יקר';
  const plain = { member_name: name, synagogue_name: synagogueName, custom_message: message };
  const html = {
    member_name: escapeHtml(name),
    synagogue_name: escapeHtml(synagogueName),
    custom_message: escapeHtml(message).split('\n').join('<br>'),
  };
  return deliverEmail({
    to,
    subject: fillTemplate(subject || template.subject, plain),
    html: fillTemplate(template.html, html),
    text: fillTemplate(template.text, plain),
  });
}

export async function sendTestEmail(to: string): Promise<SendResult> {
  await loadGmailTokens().catch(() => {});
  const method = isGmailConnected() ? 'Gmail' : 'Resend';
  return deliverEmail({
    to,
    subject: 'בדיקת הגדרות מייל - Tamrodel',
    html:
      '<div dir="rtl" style="font-family: Arial, sans-serif; text-align: right; padding: 20px;">' +
      '<h2 style="color: #1E5AA8;">בדיקת הגדרות מייל</h2>' +
      '<p>אם קיבלת הודעה זו, הגדרות המייל שלך עובדות כראוי!</p>' +
      `<p style="color: #666; margin-top: 15px;"><strong>שיטת שליחה:</strong> ${method}</p>` +
      '<p style="color: #888; font-size: 12px; margin-top: 20px;">נשלח ממערכת Tamrodel</p>' +
      '</div>',
    text: `בדיקת הגדרות מייל - אם קיבלת הודעה זו, הגדרות המייל שלך עובדות כראוי! (שיטת שליחה: ${method})`,
  });
}
