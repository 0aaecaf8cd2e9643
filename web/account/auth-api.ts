// Signing the vendor account in and out, and the current-user call.
import { clearCredentials } from './credential-store';
import {
  bearer,
  errorOf,
  isPresent,
  JSON_TYPE,
  readJson,
  serviceUrl,
  type AnswerObject,
} from './request-parts';
import {
  forgetRefreshToken,
  getAuthToken,
  getRefreshToken,
  removeAuthToken,
  removeRefreshToken,
  removeStoredUser,
  storeAuthToken,
  storeRefreshToken,
  storeUser,
} from './stored-sign-in';
import { serviceTexts } from './texts';
import { describeFailure, fetchWithTimeout } from './transport';
import type { AccountUser, ServiceResult } from './types';

function postJson(path: string, body: unknown) {
  return fetchWithTimeout(serviceUrl(path), {
    method: 'POST',
    headers: { ...JSON_TYPE },
    body: JSON.stringify(body),
  });
}

function signedIn(answer: AnswerObject): ServiceResult {
  const result: ServiceResult = {
    success: true,
    token: answer.token as string,
    user: answer.user as AccountUser,
  };
  if (isPresent(answer.refresh_token)) result.refresh_token = answer.refresh_token as string;
  return result;
}

export async function apiLogin(
  email: string,
  password: string,
  rememberMe = false,
): Promise<ServiceResult> {
  try {
    const answer = await readJson(
      await postJson('auth.php?action=login', { email, password, remember_me: rememberMe }),
    );
    if (answer.success !== true || !isPresent(answer.token)) {
      return { success: false, error: errorOf(answer, serviceTexts.loginFailed) };
    }
    const result = signedIn(answer);
    await storeAuthToken(String(result.token));
    storeUser(result.user as AccountUser);
    if (result.refresh_token) await storeRefreshToken(String(result.refresh_token));
    else await removeRefreshToken();
    return result;
  } catch (failure) {
    console.error('[apiLogin] Error:', failure);
    return { success: false, error: serviceTexts.communicationPrefix + describeFailure(failure) };
  }
}

export async function apiAutoLogin(): Promise<ServiceResult> {
  const refreshToken = await getRefreshToken();
  if (!refreshToken) return { success: false, error: serviceTexts.noRefreshToken };
  let answer: AnswerObject;
  try {
    answer = await readJson(
      await postJson('auth.php?action=auto-login', { refresh_token: refreshToken }),
    );
  } catch {
    return { success: false, error: serviceTexts.communication };
  }
  if (answer.success !== true || !isPresent(answer.token)) {
    await removeRefreshToken();
    return { success: false, error: errorOf(answer, serviceTexts.sessionExpired) };
  }
  const result = signedIn(answer);
  await storeAuthToken(String(result.token));
  storeUser(result.user as AccountUser);
  if (result.refresh_token) await storeRefreshToken(String(result.refresh_token));
  return result;
}

export async function apiForgotPassword(email: string): Promise<ServiceResult> {
  try {
    const answer = await readJson(await postJson('auth.php?action=forgot-password', { email }));
    if (answer.success === true) return { success: true };
    return { success: false, error: errorOf(answer, serviceTexts.forgotPasswordFailed) };
  } catch (failure) {
    console.error('Forgot password error:', failure);
    return { success: false, error: serviceTexts.communicationCheckInternet };
  }
}

/**
 * Tells the service (while a token is stored), then forgets the sign-in and the remembered login.
 * Rejects, with the sign-in left whole, when the refresh token cannot be deleted: it would sign
 * the user back in at the next start.
 */
export async function apiLogout(): Promise<void> {
  await forgetRefreshToken();
  const token = await getAuthToken();
  if (token) {
    try {
      await fetchWithTimeout(serviceUrl('auth.php?action=logout'), {
        method: 'POST',
        headers: bearer(token),
      });
    } catch {
      // The service's answer does not matter: the local sign-in goes either way.
    }
  }
  await removeAuthToken();
  removeStoredUser();
  try {
    await clearCredentials();
  } catch {
    // Forgetting the remembered login never stands in the way of a logout.
  }
}

/** The signed-in user as the service knows it, or null. */
export async function apiGetCurrentUser(): Promise<AccountUser | null> {
  const token = await getAuthToken();
  if (!token) return null;
  try {
    const response = await fetchWithTimeout(serviceUrl('auth.php?action=me'), {
      method: 'GET',
      headers: bearer(token),
    });
    const answer = await readJson(response);
    if (answer.success === true && isPresent(answer.user)) {
      storeUser(answer.user as AccountUser);
      return answer.user as AccountUser;
    }
    if (response.status === 401) {
      // The token is no longer accepted; the refresh token may still sign in automatically.
      await removeAuthToken();
      removeStoredUser();
    }
    return null;
  } catch (failure) {
    console.error('Get user error:', failure);
    return null;
  }
}
