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

export async function isAuthenticated(): Promise<boolean> {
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

export async function hasRefreshToken(): Promise<boolean> {
  return false;
}

export async function apiAutoLogin(): Promise<LoginResult> {
  return { success: false };
}

export async function apiForgotPassword(email: string): Promise<LoginResult> {
  void email;
  return { success: false };
}

export interface RememberedLogin {
  email: string;
  password: string;
}

export async function loadCredentials(): Promise<RememberedLogin | null> {
  return null;
}

export async function saveCredentials(email: string, password: string): Promise<void> {
  void email;
  void password;
}

export async function clearCredentials(): Promise<void> {}

/** The cloud download of the signed-in user's data set. */
export function useCloudSync(userId?: string): { syncFromCloud: (clearFirst?: boolean) => Promise<boolean> } {
  void userId;
  return { syncFromCloud: async () => false };
}
