// The update check and the two update reports.
import {
  bearer,
  JSON_TYPE,
  readJson,
  serviceUrl,
  UPDATE_CHECK_TIMEOUT_MS,
  errorOf,
  type AnswerObject,
} from './request-parts';
import { getAuthToken } from './stored-sign-in';
import { serviceTexts } from './texts';
import { fetchWithTimeout } from './transport';
import type { ServiceResult } from './types';

/** The platform this build reports to the service. */
export const DEFAULT_PLATFORM = 'linux';

export async function apiCheckForUpdates(
  version: string,
  platform: string = DEFAULT_PLATFORM,
): Promise<ServiceResult> {
  const failure = (error: string): ServiceResult => ({
    success: false,
    error,
    update_available: false,
    current_version: version,
    latest_version: version,
  });
  const token = await getAuthToken();
  if (!token) return failure(serviceTexts.notSignedIn);
  try {
    const answer = await readJson(
      await fetchWithTimeout(
        serviceUrl('updates.php?action=check'),
        {
          method: 'GET',
          headers: { ...bearer(token), 'X-App-Version': version, 'X-App-Platform': platform },
        },
        UPDATE_CHECK_TIMEOUT_MS,
      ),
    );
    if (answer.success !== true) return failure(errorOf(answer, serviceTexts.updateCheckFailed));
    return {
      success: true,
      update_available: answer.update_available as boolean,
      current_version: answer.current_version as string,
      latest_version: answer.latest_version as string,
      download_url: answer.download_url as string | null,
      release_notes: answer.release_notes as string | null,
      file_size: answer.file_size as number | null,
    };
  } catch (error) {
    console.error('Check for updates error:', error);
    return failure(serviceTexts.communication);
  }
}

async function postReport(path: string, body: unknown, logLine: string): Promise<ServiceResult> {
  const token = await getAuthToken();
  if (!token) return { success: false, error: serviceTexts.notSignedIn };
  try {
    const answer: AnswerObject = await readJson(
      await fetchWithTimeout(serviceUrl(path), {
        method: 'POST',
        headers: { ...bearer(token), ...JSON_TYPE },
        body: JSON.stringify(body),
      }),
    );
    return { success: answer.success as boolean, error: answer.error as string | undefined };
  } catch (error) {
    console.error(logLine, error);
    return { success: false, error: serviceTexts.communication };
  }
}

export function apiDismissUpdate(version: string): Promise<ServiceResult> {
  return postReport('updates.php?action=dismiss', { version }, 'Dismiss update error:');
}

export function apiReportVersion(
  version: string,
  platform: string = DEFAULT_PLATFORM,
): Promise<ServiceResult> {
  return postReport(
    'updates.php?action=report',
    { version, platform },
    'Report version error:',
  );
}
