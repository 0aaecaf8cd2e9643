// The host's Google sign-in and token commands.
import { invoke } from './invoke';

/** What the sign-in and token commands answer: all six keys, each but the first may be null. */
export interface GoogleAuthResult {
  access_token: string;
  refresh_token: string | null;
  id_token: string | null;
  /** Seconds. */
  expires_in: number | null;
  email: string | null;
  name: string | null;
}

/** Runs the Google sign-in in the default browser; `loginHint` null offers no account. */
export function startGoogleOauth(loginHint: string | null): Promise<GoogleAuthResult> {
  return invoke<GoogleAuthResult>('start_google_oauth', { loginHint });
}

/** A new access token for the refresh token; rejects with the host's text. */
export function refreshGoogleToken(refreshToken: string): Promise<GoogleAuthResult> {
  return invoke<GoogleAuthResult>('refresh_google_token', { refreshToken });
}
