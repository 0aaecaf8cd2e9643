// The Gmail account through which e-mail is sent: tokens in the secret store, the address,
// name and expiry in local storage. The tokens are kept in memory once loaded, so the
// connection state can be read synchronously.
import { invoke } from '../host-api/invoke';
import { deleteSecret, readSecretMovingPlainCopy, setSecret } from '../host-api/secrets';

const ACCESS_TOKEN = 'gmail_access_token';
const REFRESH_TOKEN = 'gmail_refresh_token';
const EXPIRY = 'gmail_token_expiry';
const USER_EMAIL = 'gmail_user_email';
const USER_NAME = 'gmail_user_name';
const DEFAULT_LIFETIME_SECONDS = 3600;

interface GoogleAuthResult {
  access_token: string;
  refresh_token: string | null;
  id_token: string | null;
  expires_in: number | null;
  email: string | null;
  name: string | null;
}

export type ConnectGmailResult = { success: true; email: string } | { success: false; error: string };

const tokens: { access: string | null; refresh: string | null } = { access: null, refresh: null };

/**
 * Reads the tokens from the secret store into memory; tokens an earlier installation left in
 * local storage are used and moved into the secret store.
 */
export async function loadGmailTokens(): Promise<void> {
  tokens.access = await readSecretMovingPlainCopy(ACCESS_TOKEN);
  tokens.refresh = await readSecretMovingPlainCopy(REFRESH_TOKEN);
}

export function isGmailConnected(): boolean {
  return Boolean(tokens.access || tokens.refresh || localStorage.getItem(ACCESS_TOKEN) || localStorage.getItem(REFRESH_TOKEN));
}

export function getGmailUserEmail(): string | null {
  return localStorage.getItem(USER_EMAIL) || null;
}

export function getGmailUserName(): string | null {
  return localStorage.getItem(USER_NAME) || null;
}

export function disconnectGmail(): void {
  tokens.access = null;
  tokens.refresh = null;
  for (const key of [ACCESS_TOKEN, REFRESH_TOKEN, EXPIRY, USER_EMAIL, USER_NAME]) localStorage.removeItem(key);
  void deleteSecret(ACCESS_TOKEN).catch(() => {});
  void deleteSecret(REFRESH_TOKEN).catch(() => {});
}

export async function connectGmail(loginHint?: string | null): Promise<ConnectGmailResult> {
  let result: GoogleAuthResult;
  try {
    result = await invoke<GoogleAuthResult>('start_google_oauth', { loginHint: loginHint || null });
  } catch (error) {
    console.error('Gmail connection error:', error);
    const text = String(error);
    if (['No authorization code received', 'cancelled', 'canceled'].some((word) => text.includes(word))) {
      return { success: false, error: 'ההתחברות בוטלה. אנא נסה שוב.' };
    }
    return { success: false, error: `שגיאה בחיבור Gmail: ${text}` };
  }
  if (!result.access_token) return { success: false, error: 'לא התקבל אישור לגישה ל-Gmail' };
  const lifetime = result.expires_in || DEFAULT_LIFETIME_SECONDS;
  tokens.access = result.access_token;
  await setSecret(ACCESS_TOKEN, result.access_token);
  localStorage.setItem(EXPIRY, String(Date.now() + lifetime * 1000));
  if (result.refresh_token) {
    tokens.refresh = result.refresh_token;
    await setSecret(REFRESH_TOKEN, result.refresh_token);
  }
  if (result.email) localStorage.setItem(USER_EMAIL, result.email);
  if (result.name) localStorage.setItem(USER_NAME, result.name);
  return { success: true, email: result.email ?? '' };
}
