// Settings of the transactional e-mail web API (Resend) and the test message.
import { buildSettings } from '../config/build-settings';
import { getSetting, setSetting } from '../data/settings';
import { deleteSecret, getSecret, secretStoreLasts, setSecret, type SecretKeeping } from '../host-api/secrets';
import { isGmailConnected } from './gmail-connection';

export interface ResendSettings {
  apiKey: string;
  senderEmail: string;
  senderName: string;
}

export interface SendResult {
  success: boolean;
  error?: string;
  messageId?: string;
  method?: 'gmail' | 'resend';
}

const API_KEY = 'resend_api_key';
const DEFAULT_SENDER_NAME = 'Tamrodel';

async function readApiKey(): Promise<string | null> {
  const stored = await getSecret(API_KEY);
  if (stored) return stored;
  // A key an earlier installation kept in the settings table moves into the secret store when
  // that store outlives the run; without one it stays in the table and is used from there.
  const legacy = await getSetting(API_KEY);
  if (!legacy) return null;
  if (!(await secretStoreLasts())) return legacy;
  await setSecret(API_KEY, legacy);
  await setSetting(API_KEY, '');
  return legacy;
}

export async function getResendSettings(): Promise<ResendSettings | null> {
  try {
    const apiKey = await readApiKey();
    if (!apiKey) return null;
    return {
      apiKey,
      senderEmail: (await getSetting('sender_email')) || buildSettings.emailDefaultSender,
      senderName: (await getSetting('sender_name')) || DEFAULT_SENDER_NAME,
    };
  } catch (error) {
    console.error('Error getting email config:', error);
    return null;
  }
}

/** False when saving failed (logged); 'session' when the key is kept for this run only. */
export async function saveResendSettings(
  settings: Partial<ResendSettings>,
): Promise<false | SecretKeeping> {
  try {
    let keeping: SecretKeeping = 'lasting';
    if (settings.apiKey !== undefined) {
      if (settings.apiKey) keeping = await setSecret(API_KEY, settings.apiKey);
      else await deleteSecret(API_KEY);
      // A plain copy left in the settings table by an earlier installation is replaced.
      const replacesPlainCopy = keeping === 'lasting' || !settings.apiKey;
      if (replacesPlainCopy && (await getSetting(API_KEY))) await setSetting(API_KEY, '');
    }
    if (settings.senderEmail !== undefined) await setSetting('sender_email', settings.senderEmail);
    if (settings.senderName !== undefined) await setSetting('sender_name', settings.senderName);
    return keeping;
  } catch (error) {
    console.error('Error saving email config:', error);
    return false;
  }
}

function validAddress(to: string): boolean {
  return /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(to);
}

async function sendViaResend(to: string, subject: string, html: string, text: string): Promise<SendResult> {
  const settings = await getResendSettings();
  if (!settings) {
    return {
      success: false,
      error: 'שירות המייל לא מוגדר. אנא חבר Gmail או הוסף מפתח Resend בהגדרות.',
      method: 'resend',
    };
  }
  try {
    // The page's own fetch: the content security policy admits the e-mail web API, while the
    // host's HTTP plugin is scoped to the vendor service alone.
    const response = await fetch(`${buildSettings.emailApiBase}/emails`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${settings.apiKey}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({
        from: `${settings.senderName} <${settings.senderEmail}>`,
        to: [to],
        subject,
        html,
        text,
      }),
    });
    const answer = (await response.json().catch(() => ({}))) as { id?: string; message?: string };
    if (!response.ok) {
      return { success: false, error: answer.message || `שגיאה בשליחת מייל (${response.status})`, method: 'resend' };
    }
    return { success: true, messageId: answer.id, method: 'resend' };
  } catch (error) {
    return { success: false, error: `שגיאה בשליחת מייל: ${String(error)}`, method: 'resend' };
  }
}

export async function sendTestEmail(to: string): Promise<SendResult> {
  if (!to) return { success: false, error: 'כתובת מייל נדרשת.' };
  if (!validAddress(to)) return { success: false, error: 'כתובת מייל לא תקינה.' };
  const method = isGmailConnected() ? 'Gmail' : 'Resend';
  const subject = 'בדיקת הגדרות מייל - Tamrodel';
  const text = `זהו מייל בדיקה מ-Tamrodel. השליחה בוצעה באמצעות ${method}.`;
  const html = `<div dir="rtl"><p>${text}</p></div>`;
  return sendViaResend(to, subject, html, text);
}
