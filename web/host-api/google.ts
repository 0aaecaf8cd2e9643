// The host's Google sign-in commands. Each rejects with the host's error text (a string).
import { invoke } from './invoke';
import { googleArgs, googleCommands } from './plugin-args';

/** What every sign-in and token command answers: all six keys, in this order. */
export interface GoogleAuthResult {
  /** Empty when Google granted no access. */
  access_token: string;
  refresh_token: string | null;
  id_token: string | null;
  /** Seconds. */
  expires_in: number | null;
  /** The Google account's address and name; null after a refresh. */
  email: string | null;
  name: string | null;
}

/** The rejection text of a sign-in that ended without the browser coming back with a code. */
export const NO_AUTHORIZATION_CODE = 'No authorization code received';

/**
 * Signs in to Google in the default browser and answers the tokens and the account. Waits until
 * the browser comes back (at most five minutes); only one sign-in can wait at a time.
 */
export function startGoogleOAuth(loginHint: string | null = null): Promise<GoogleAuthResult> {
  return invoke<GoogleAuthResult>(googleCommands.signIn, googleArgs.loginHint(loginHint));
}

/** A new access token; `refresh_token` is the one given, `email` and `name` are null. */
export function refreshGoogleToken(refreshToken: string): Promise<GoogleAuthResult> {
  return invoke<GoogleAuthResult>(googleCommands.refreshToken, googleArgs.refreshToken(refreshToken));
}

export function getGoogleAuthUrl(): Promise<string> {
  return invoke<string>(googleCommands.authUrl);
}

export function getGoogleAuthUrlMobile(loginHint: string | null = null): Promise<string> {
  return invoke<string>(googleCommands.authUrlMobile, googleArgs.loginHint(loginHint));
}

export function exchangeGoogleCode(code: string, redirectUriOverride: string | null = null): Promise<GoogleAuthResult> {
  return invoke<GoogleAuthResult>(googleCommands.exchangeCode, googleArgs.code(code, redirectUriOverride));
}

export function exchangeGoogleCodeMobile(code: string): Promise<GoogleAuthResult> {
  return invoke<GoogleAuthResult>(googleCommands.exchangeCodeMobile, googleArgs.mobileCode(code));
}
