// The general request of the member, mitzva and template operations: always with the token and
// the JSON type; the whole parsed answer comes back in `data`.
import { getAuthToken } from './stored-sign-in';
import { bearer, JSON_TYPE, serviceUrl } from './request-parts';
import { serviceTexts } from './texts';
import { fetchWithTimeout } from './transport';
import type { ServiceResult } from './types';

export type RequestMethod = 'GET' | 'POST' | 'PUT' | 'DELETE';

export async function apiRequest(
  path: string,
  method: RequestMethod = 'GET',
  body?: unknown,
): Promise<ServiceResult> {
  const token = await getAuthToken();
  if (!token) return { success: false, error: serviceTexts.notSignedIn };
  try {
    const sendsBody = body !== undefined && (method === 'POST' || method === 'PUT');
    const answer = await fetchWithTimeout(serviceUrl(path), {
      method,
      headers: { ...bearer(token), ...JSON_TYPE },
      body: sendsBody ? JSON.stringify(body) : undefined,
    });
    const text = await answer.text();
    if (answer.status < 200 || answer.status > 299) {
      console.error(`API request error (${path}): HTTP ${answer.status}`, text);
      return { success: false, error: serviceTexts.serverError(answer.status) };
    }
    if (text === '') return { success: false, error: serviceTexts.emptyAnswer };
    const parsed = JSON.parse(text) as Record<string, unknown> | null;
    if (parsed !== null && typeof parsed === 'object' && parsed.success === true) {
      return { success: true, data: parsed };
    }
    const error = parsed !== null && typeof parsed === 'object' ? parsed.error : undefined;
    return {
      success: false,
      error: typeof error === 'string' && error !== '' ? error : serviceTexts.operationFailed,
    };
  } catch (failure) {
    console.error(`API request error (${path}):`, failure);
    return { success: false, error: serviceTexts.communication };
  }
}
