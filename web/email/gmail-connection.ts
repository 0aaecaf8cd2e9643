// The Gmail account through which e-mail is sent: tokens in the secret store, the address,
// name and expiry in local storage. The tokens are also kept in memory once read, so the
// connection state can be told synchronously.
import { refreshGoogleToken, startGoogleOAuth } from '../host-api/google';
import { deleteSecret, readSecretMovingPlainCopy, setSecret } from '../host-api/secrets';

const ACCESS_TOKEN = 'gmail_access_token';
const REFRESH_TOKEN = 'gmail_refresh_token';
const EXPIRY = 'gmail_token_expiry';
const USER_EMAIL = 'gmail_user_email';
const USER_NAME = 'gmail_user_name';
const DEFAULT_LIFETIME_SECONDS = 3600;
/** A token is renewed when it lapses within this time. */
const EXPIRY_MARGIN_MS = 5 * 60 * 1000;

export type ConnectGmailResult = { success: true; email: string } | { success: false; error: string };

const tokens: { access: string | null; refresh: string | null } = { access: null, refresh: null };
const listeners = new Set<() => void>();

/** Calls `listener` whenever a connection is made or forgotten; answers the call that stops it. */
export function onGmailConnectionChange(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

function tellListeners(): void {
  for (const listener of [...listeners]) listener();
}

/**
 * Reads the tokens from the secret store into memory; tokens an earlier installation left in
 * local storage are used and moved into the secret store.
 */
export async function loadGmailTokens(): Promise<void> {
  tokens.access = await readSecretMovingPlainCopy(ACCESS_TOKEN);
  tokens.refresh = await readSecretMovingPlainCopy(REFRESH_TOKEN);
}

export function isGmailConnected(): boolean {
  return Boolean(
    tokens.access || tokens.refresh || localStorage.getItem(ACCESS_TOKEN) || localStorage.getItem(REFRESH_TOKEN),
  );
}

export function getGmailUserEmail(): string | null {
  return localStorage.getItem(USER_EMAIL) || null;
}

export function getGmailUserName(): string | null {
  return localStorage.getItem(USER_NAME) || null;
}

/** True when the access token lapses within five minutes; a missing or unreadable expiry counts as lapsed. */
export function isGmailTokenExpired(): boolean {
  const stored = localStorage.getItem(EXPIRY)?.trim();
  if (!stored || !/^\d+$/.test(stored)) return true;
  return Date.now() >= Number(stored) - EXPIRY_MARGIN_MS;
}

export function disconnectGmail(): void {
  tokens.access = null;
  tokens.refresh = null;
  for (const key of [ACCESS_TOKEN, REFRESH_TOKEN, EXPIRY, USER_EMAIL, USER_NAME]) localStorage.removeItem(key);
  void deleteSecret(ACCESS_TOKEN).catch(() => {});
  void deleteSecret(REFRESH_TOKEN).catch(() => {});
  tellListeners();
}

/**
 * Gmail refused the access token before its recorded expiry (revoked, or the clock is off):
 * without an expiry the token counts as lapsed, so the next request for one renews it first.
 */
export function markGmailTokenLapsed(): void {
  localStorage.removeItem(EXPIRY);
}

async function keepSecret(name: typeof ACCESS_TOKEN | typeof REFRESH_TOKEN, value: string): Promise<void> {
  try {
    await setSecret(name, value);
  } catch (error) {
    // The token still serves this run from memory.
    console.warn(`Could not store ${name}:`, error);
  }
}

async function storeAccessToken(token: string, expiresIn: number | null): Promise<void> {
  const lifetime = expiresIn || DEFAULT_LIFETIME_SECONDS;
  tokens.access = token;
  await keepSecret(ACCESS_TOKEN, token);
  localStorage.setItem(EXPIRY, String(Date.now() + lifetime * 1000));
}

export async function connectGmail(loginHint?: string | null): Promise<ConnectGmailResult> {
  try {
    const result = await startGoogleOAuth(loginHint || null);
    if (!result.access_token) return { success: false, error: 'לא התקבל אישור לגישה ל-Gmail' };
    await storeAccessToken(result.access_token, result.expires_in);
    if (result.refresh_token) {
      tokens.refresh = result.refresh_token;
      await keepSecret(REFRESH_TOKEN, result.refresh_token);
    }
    if (result.email) localStorage.setItem(USER_EMAIL, result.email);
    if (result.name) localStorage.setItem(USER_NAME, result.name);
    tellListeners();
    return { success: true, email: result.email ?? '' };
  } catch (error) {
    console.error('Gmail connection error:', error);
    const text = String(error);
    if (['No authorization code received', 'cancelled', 'canceled'].some((word) => text.includes(word))) {
      return { success: false, error: 'ההתחברות בוטלה. אנא נסה שוב.' };
    }
    return { success: false, error: `שגיאה בחיבור Gmail: ${text}` };
  }
}

/**
 * Renews the access token. Only Google's refusal of the refresh token ("invalid_grant") ends
 * the connection; a network failure or a fault on Google's side leaves it for the next try.
 */
export async function refreshGmailToken(): Promise<string | null> {
  const refreshToken = tokens.refresh ?? (await readSecretMovingPlainCopy(REFRESH_TOKEN));
  if (!refreshToken) return null;
  try {
    const result = await refreshGoogleToken(refreshToken);
    if (!result.access_token) return null;
    await storeAccessToken(result.access_token, result.expires_in);
    return result.access_token;
  } catch (error) {
    console.error('Failed to refresh Gmail token:', error);
    if (String(error).includes('invalid_grant')) disconnectGmail();
    return null;
  }
}

/** An access token valid for at least five more minutes, renewed when needed; null when there is none. */
export async function getGmailAccessToken(): Promise<string | null> {
  await loadGmailTokens();
  if (!tokens.access) return null;
  if (isGmailTokenExpired()) return refreshGmailToken();
  return tokens.access;
}
