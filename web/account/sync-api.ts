// Downloading and uploading the account's whole data set.
import {
  bearer,
  errorOf,
  isPresent,
  JSON_TYPE,
  readJson,
  serviceUrl,
  SYNC_TIMEOUT_MS,
} from './request-parts';
import { getAuthToken } from './stored-sign-in';
import { serviceTexts } from './texts';
import { fetchWithTimeout } from './transport';
import type { ServiceResult } from './types';

export async function apiDownloadData(): Promise<ServiceResult> {
  const token = await getAuthToken();
  if (!token) return { success: false, error: serviceTexts.notSignedIn };
  try {
    const answer = await readJson(
      await fetchWithTimeout(
        serviceUrl('sync.php'),
        { method: 'GET', headers: bearer(token) },
        SYNC_TIMEOUT_MS,
      ),
    );
    if (answer.success === true && isPresent(answer.data)) {
      return { success: true, data: answer.data };
    }
    return { success: false, error: errorOf(answer, serviceTexts.downloadFailed) };
  } catch (failure) {
    console.error('Download data error:', failure);
    return { success: false, error: serviceTexts.communication };
  }
}

export async function apiUploadData(snapshot: unknown): Promise<ServiceResult> {
  const token = await getAuthToken();
  if (!token) return { success: false, error: serviceTexts.notSignedIn };
  try {
    const response = await fetchWithTimeout(
      serviceUrl('sync.php'),
      {
        method: 'POST',
        headers: { ...bearer(token), ...JSON_TYPE },
        body: JSON.stringify(snapshot),
      },
      SYNC_TIMEOUT_MS,
    );
    const answer = await readJson(response);
    if (answer.success === true) return { success: true, result: answer.result };
    // A failing server (5xx) has not judged the data; any other answer is the service's refusal.
    const refused = response.status < 500;
    return { success: false, error: errorOf(answer, serviceTexts.uploadFailed), refused };
  } catch (failure) {
    console.error('Upload data error:', failure);
    return { success: false, error: serviceTexts.communication };
  }
}
