// The vendor-account operations the frame and its dialogs use.
import { buildSettings } from '../config/build-settings';
import type { AccountUser } from './frame-types';

export interface LoginResult {
  success: boolean;
  error?: string;
  user?: AccountUser;
  token?: string;
  refresh_token?: string;
}

export function isAuthenticated(): boolean {
  return false;
}

export function getStoredUser(): AccountUser | null {
  return null;
}

export async function apiGetCurrentUser(): Promise<AccountUser | null> {
  return null;
}

export async function apiLogin(email: string, password: string, rememberMe = false): Promise<LoginResult> {
  void email;
  void password;
  void rememberMe;
  return { success: false, error: 'שגיאה בהתחברות' };
}

export async function apiLogout(): Promise<void> {}

export const registrationUrl = buildSettings.registrationUrl;
