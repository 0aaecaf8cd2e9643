// The App's handle on the synchronisation: download (and import), upload, and their state.
import { useCallback, useEffect, useRef, useState } from 'react';
import { isAuthenticated, storedAccountId } from '../account/stored-sign-in';
import { downloadIntoLocal, type DownloadOutcome } from './download';
import { messageOf, syncTexts } from './texts';
import { requestUpload, uploadError } from './upload';

/** Tells the operator of a refused upload and of the backup taken before the download. */
function tellOperator(outcome: DownloadOutcome & { ok: true }): void {
  const lines: string[] = [];
  if (outcome.uploadRefusal !== undefined) lines.push(syncTexts.uploadRefused + outcome.uploadRefusal);
  if (outcome.backupPath) lines.push(syncTexts.backedUp + outcome.backupPath);
  if (lines.length) window.alert(lines.join('\n'));
}

export type SyncStatus = 'idle' | 'syncing' | 'success' | 'error';

export interface CloudSync {
  syncFromCloud(clearFirst?: boolean): Promise<boolean>;
  syncToCloud(): Promise<boolean>;
  fullSync(): Promise<boolean>;
  syncStatus: SyncStatus;
  lastSyncError: string | null;
  lastSyncTime: string | null;
  isLoggedIn: boolean;
}

/** `userId`: the signed-in account's id as text; absent while nobody is signed in. */
export function useCloudSync(userId?: string | null): CloudSync {
  const [syncStatus, setSyncStatus] = useState<SyncStatus>('idle');
  const [lastSyncError, setLastSyncError] = useState<string | null>(null);
  const [lastSyncTime, setLastSyncTime] = useState<string | null>(null);
  const [tokenStored, setTokenStored] = useState(false);
  const busy = useRef(false);

  useEffect(() => {
    let live = true;
    void isAuthenticated().then((stored) => {
      if (live) setTokenStored(stored);
    });
    return () => {
      live = false;
    };
  }, [userId]);

  const loggedIn = useCallback(
    async () => Boolean(userId) || (await isAuthenticated()),
    [userId],
  );

  const fail = useCallback((error: string) => {
    setSyncStatus('error');
    setLastSyncError(error);
    return false;
  }, []);

  const syncFromCloud = useCallback(
    async (clearFirst = true): Promise<boolean> => {
      if (!(await loggedIn())) {
        console.log('User not logged in, skipping cloud sync');
        return false;
      }
      if (busy.current) {
        console.log('Sync already in progress, skipping');
        return false;
      }
      busy.current = true;
      setSyncStatus('syncing');
      setLastSyncError(null);
      console.log('Starting sync from cloud...');
      try {
        const outcome = await downloadIntoLocal(userId || storedAccountId(), clearFirst);
        if (!outcome.ok) {
          console.error('Sync error:', outcome.error);
          return fail(outcome.error);
        }
        tellOperator(outcome);
        setLastSyncTime(outcome.serverTime);
        console.log('Sync from cloud completed successfully');
        setSyncStatus('success');
        return true;
      } catch (failure) {
        console.error('Sync error:', failure);
        return fail(messageOf(failure));
      } finally {
        busy.current = false;
      }
    },
    [userId, loggedIn, fail],
  );

  const syncToCloud = useCallback(async (): Promise<boolean> => {
    if (!(await loggedIn())) {
      console.log('User not logged in, skipping cloud upload');
      return false;
    }
    if (busy.current) return false;
    busy.current = true;
    setSyncStatus('syncing');
    setLastSyncError(null);
    console.log('Starting sync to cloud...');
    try {
      const error = uploadError(await requestUpload());
      if (error !== null) {
        console.error('Sync to cloud failed:', error);
        return fail(error || syncTexts.unknownError);
      }
      setLastSyncTime(new Date().toISOString());
      console.log('Sync to cloud completed');
      setSyncStatus('success');
      return true;
    } catch (failure) {
      console.error('Sync to cloud error:', failure);
      return fail(messageOf(failure));
    } finally {
      busy.current = false;
    }
  }, [loggedIn, fail]);

  const fullSync = useCallback(async (): Promise<boolean> => {
    await syncFromCloud(true);
    return syncToCloud();
  }, [syncFromCloud, syncToCloud]);

  return {
    syncFromCloud,
    syncToCloud,
    fullSync,
    syncStatus,
    lastSyncError,
    lastSyncTime,
    isLoggedIn: Boolean(userId) || tokenStored,
  };
}
