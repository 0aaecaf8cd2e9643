// When the root downloads the service's data: once per signed-in user as soon as the database
// is ready, and after every login. `refreshKey` grows when such a download ends, so the
// dashboard remounts and reads the new data.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useCloudSync } from './use-cloud-sync';

export interface AccountDownload {
  isSyncing: boolean;
  refreshKey: number;
  /** Remounts the dashboard (after a change of data outside it). */
  refresh: () => void;
  /** Downloads for a user who has just signed in. */
  downloadAfterLogin: (userId: string) => Promise<void>;
  /** Forgets the last downloaded user (at sign-out), so the next login downloads again. */
  forget: () => void;
}

export function useAccountDownload(userId: string | undefined, dbReady: boolean): AccountDownload {
  const { syncFromCloud } = useCloudSync(userId);
  const [isSyncing, setIsSyncing] = useState(false);
  const [refreshKey, setRefreshKey] = useState(0);
  const lastSyncedUserId = useRef<string | null>(null);
  const running = useRef(false);

  const refresh = useCallback(() => setRefreshKey((key) => key + 1), []);

  // First download per signed-in user.
  useEffect(() => {
    if (!userId || !dbReady || running.current || lastSyncedUserId.current === userId) return;
    running.current = true;
    lastSyncedUserId.current = userId;
    console.log('Starting initial sync from cloud for user:', userId);
    void (async () => {
      setIsSyncing(true);
      try {
        const success = await syncFromCloud();
        console.log('Initial sync completed, success:', success);
        refresh();
      } catch (error) {
        console.error('Initial sync failed:', error);
        lastSyncedUserId.current = null;
      }
      running.current = false;
      setIsSyncing(false);
    })();
  }, [userId, dbReady, syncFromCloud, refresh]);

  const downloadAfterLogin = useCallback(
    async (id: string) => {
      console.log('Starting immediate sync after login for user:', id);
      running.current = true;
      setIsSyncing(true);
      lastSyncedUserId.current = id;
      try {
        const success = await syncFromCloud();
        console.log('Post-login sync completed, success:', success);
      } catch (error) {
        console.error('Post-login sync failed:', error);
        lastSyncedUserId.current = null;
      }
      running.current = false;
      setIsSyncing(false);
      refresh();
    },
    [syncFromCloud, refresh],
  );

  const forget = useCallback(() => {
    lastSyncedUserId.current = null;
  }, []);

  return { isSyncing, refreshKey, refresh, downloadAfterLogin, forget };
}
