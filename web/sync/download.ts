// A download of the account's data set into the local database. Local changes that have not
// reached this same account yet go up first; when the service cannot be reached for that upload
// the local data stays and nothing is downloaded. Local data that a replacing download would
// discard without it being known to be uploaded (a pending mark the service refused, or a mark
// of another or an unknown account, or data of another or an unknown account) is first copied
// into a dated backup file, and the outcome says where.
import { apiDownloadData } from '../account/sync-api';
import { serviceTexts } from '../account/texts';
import { backupDatabase, hasLocalData } from '../data/backup';
import { importCloudData } from '../data/cloud-import';
import { getDataAccount, getUploadPending } from '../data/sync-marks';
import { exclusive } from './lane';
import type { CloudDataSet } from './types';
import { uploadError, uploadInLane } from './upload';

export type DownloadOutcome =
  | {
      ok: true;
      serverTime: string | null;
      /** The backup taken of the local data before it was replaced. */
      backupPath?: string;
      /** The service's refusal of the pending upload that went first. */
      uploadRefusal?: string;
    }
  | { ok: false; error: string };

const count = (list: unknown) => (Array.isArray(list) ? list.length : 0);

/** Downloads and imports; the import's database failure rejects (nothing changed then). */
export function downloadIntoLocal(
  account: string | null,
  clearFirst: boolean,
): Promise<DownloadOutcome> {
  return exclusive(async (): Promise<DownloadOutcome> => {
    const pending = (await getUploadPending()) !== null;
    const owner = await getDataAccount();
    let unsaved = pending || owner === null || owner !== account;
    let uploadRefusal: string | undefined;
    if (account !== null && pending && owner === account) {
      console.log('Local changes are not uploaded yet; uploading them before the download');
      const outcome = await uploadInLane(account);
      if (outcome.kind === 'failed' && outcome.refused) {
        console.warn('The service refused the pending upload; the download goes ahead:', outcome.error);
        uploadRefusal = outcome.error;
      } else {
        const error = uploadError(outcome);
        if (error !== null) return { ok: false, error };
        unsaved = false;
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
    // A failed backup stops the download: nothing is replaced that was not copied.
    const backupPath = clearFirst && unsaved && (await hasLocalData()) ? await backupDatabase() : undefined;
    if (backupPath) console.warn('Local data backed up before the download:', backupPath);
    await importCloudData(data, clearFirst, account);
    return {
      ok: true,
      serverTime: typeof data.serverTime === 'string' ? data.serverTime : null,
      ...(backupPath ? { backupPath } : {}),
      ...(uploadRefusal !== undefined ? { uploadRefusal } : {}),
    };
  });
}
