// A download of the account's data set into the local database. Local changes that have not
// reached this same account yet go up first; when that upload fails the local data stays and
// nothing is downloaded.
import { apiDownloadData } from '../account/sync-api';
import { serviceTexts } from '../account/texts';
import { exclusive } from './lane';
import { importCloudData } from '../data/cloud-import';
import { getDataAccount, getUploadPending } from '../data/sync-marks';
import type { CloudDataSet } from './types';
import { uploadError, uploadInLane } from './upload';

export type DownloadOutcome =
  | { ok: true; serverTime: string | null }
  | { ok: false; error: string };

const count = (list: unknown) => (Array.isArray(list) ? list.length : 0);

/** Downloads and imports; the import's database failure rejects (nothing changed then). */
export function downloadIntoLocal(
  account: string | null,
  clearFirst: boolean,
): Promise<DownloadOutcome> {
  return exclusive(async (): Promise<DownloadOutcome> => {
    if (account !== null && (await getUploadPending()) !== null) {
      if ((await getDataAccount()) === account) {
        console.log('Local changes are not uploaded yet; uploading them before the download');
        const error = uploadError(await uploadInLane(account));
        if (error !== null) return { ok: false, error };
      }
    }
    const result = await apiDownloadData();
    if (!result.success || result.data === null || typeof result.data !== 'object') {
      return { ok: false, error: result.error ?? serviceTexts.downloadFailed };
    }
    const data = result.data as CloudDataSet;
    console.log('Cloud data received:', {
      members: count(data.members),
      tickets: count(data.tickets),
      links: count(data.links),
      weeks: count(data.weeks),
      lastSyncAt: data.lastSyncAt,
    });
    await importCloudData(data, clearFirst, account);
    return { ok: true, serverTime: typeof data.serverTime === 'string' ? data.serverTime : null };
  });
}
