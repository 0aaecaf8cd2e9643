// The stored sign-in: the two tokens in the desktop's secret store (kept in memory after the
// first read), the user record in local storage. Copies of the tokens that earlier
// installations left in local storage are moved into the secret store once.
import { plainStorage } from '../host-api/local-storage';
import { deleteSecret, readSecretMovingPlainCopy, setSecret } from '../host-api/secrets';
import type { AccountUser } from './types';

export const AUTH_TOKEN = 'api_auth_token';
export const REFRESH_TOKEN = 'api_refresh_token';
export const AUTH_USER = 'api_auth_user';

type TokenName = typeof AUTH_TOKEN | typeof REFRESH_TOKEN;
type Tokens = Record<TokenName, string | null>;

let tokens: Tokens | null = null;
let loading: Promise<Tokens> | null = null;

async function loadTokens(): Promise<Tokens> {
  const loaded: Tokens = {
    [AUTH_TOKEN]: await readSecretMovingPlainCopy(AUTH_TOKEN),
    [REFRESH_TOKEN]: await readSecretMovingPlainCopy(REFRESH_TOKEN),
  };
  tokens = loaded;
  return loaded;
}

/** Reads the stored tokens (moving old plain copies first); later calls answer at once. */
export function loadStoredSignIn(): Promise<Tokens> {
  if (tokens) return Promise.resolve(tokens);
  loading ??= loadTokens().finally(() => {
    loading = null;
  });
  return loading;
}

async function writeToken(name: TokenName, value: string | null): Promise<void> {
  const current = await loadStoredSignIn();
  current[name] = value;
  try {
    if (value === null) await deleteSecret(name);
    else await setSecret(name, value);
  } catch (error) {
    console.warn(`Could not update ${name} in the secret store:`, error);
  }
}

export async function getAuthToken(): Promise<string | null> {
  return (await loadStoredSignIn())[AUTH_TOKEN];
}

export async function getRefreshToken(): Promise<string | null> {
  return (await loadStoredSignIn())[REFRESH_TOKEN];
}

/** Signed in exactly while a non-empty bearer token is stored. */
export async function isAuthenticated(): Promise<boolean> {
  return Boolean(await getAuthToken());
}

export async function hasRefreshToken(): Promise<boolean> {
  return Boolean(await getRefreshToken());
}

/** Deletes the refresh token; rejects, changing nothing, when the secret store refuses. */
export async function forgetRefreshToken(): Promise<void> {
  const current = await loadStoredSignIn();
  await deleteSecret(REFRESH_TOKEN);
  current[REFRESH_TOKEN] = null;
}

export const storeAuthToken = (token: string) => writeToken(AUTH_TOKEN, token);
export const removeAuthToken = () => writeToken(AUTH_TOKEN, null);
export const storeRefreshToken = (token: string) => writeToken(REFRESH_TOKEN, token);
export const removeRefreshToken = () => writeToken(REFRESH_TOKEN, null);

/** The cached user; null when none is stored or its text is not valid JSON. */
export function getStoredUser(): AccountUser | null {
  const text = plainStorage()?.getItem(AUTH_USER);
  if (!text) return null;
  try {
    const user = JSON.parse(text) as unknown;
    return user !== null && typeof user === 'object' ? (user as AccountUser) : null;
  } catch {
    return null;
  }
}

export function storeUser(user: AccountUser): void {
  plainStorage()?.setItem(AUTH_USER, JSON.stringify(user));
}

export function removeStoredUser(): void {
  plainStorage()?.removeItem(AUTH_USER);
}

/** The signed-in account's id as text, from the cached user; null when unknown. */
export function storedAccountId(): string | null {
  const id = getStoredUser()?.id;
  return id === undefined || id === null || id === '' ? null : String(id);
}
