// Settings of the transactional e-mail web API (Resend): the key in the secret store, the sender
// in the settings table.
import { buildSettings } from '../config/build-settings';
import { getSetting, setSetting } from '../data/settings';
import { deleteSecret, getSecret, secretStoreLasts, setSecret, type SecretKeeping } from '../host-api/secrets';

export interface ResendSettings {
  apiKey: string;
  senderEmail: string;
  senderName: string;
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
