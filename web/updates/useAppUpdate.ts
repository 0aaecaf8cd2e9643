import { useCallback, useEffect, useRef, useState } from 'react';
import { isAuthenticated } from '../account/service-api';
import { checkForUpdates, dismissUpdate, openDownload, reportVersion } from './update-service';
import type { UpdateInfo } from './update-types';

export interface AppUpdate {
  updateAvailable: boolean;
  updateInfo: UpdateInfo | null;
  isChecking: boolean;
  isDownloading: boolean;
  downloadProgress: number | null;
  error: string | null;
  checkNow: () => Promise<void>;
  dismiss: () => Promise<void>;
  install: () => Promise<void>;
}

const CHECK_DELAY_MS = 2000;
const CHECK_ERROR = 'שגיאה בבדיקת עדכונים';
const NO_DOWNLOAD_LINK = 'אין קישור להורדה';
const DOWNLOAD_ERROR = 'שגיאה בהורדת העדכון';

const log = (...parts: unknown[]) => console.log('[useAppUpdate]', ...parts);

// The frame's update state: 2 s after each mount, while a sign-in is stored, one forced check,
// followed by a report of the running version.
export function useAppUpdate(isLoggedIn: boolean): AppUpdate {
  const [updateInfo, setUpdateInfo] = useState<UpdateInfo | null>(null);
  const [isChecking, setIsChecking] = useState(false);
  const [isDownloading, setIsDownloading] = useState(false);
  const [downloadProgress, setDownloadProgress] = useState<number | null>(null);
  const [error, setError] = useState<string | null>(null);
  const hasChecked = useRef(false);
  const checking = useRef(false);

  const runCheck = useCallback(async () => {
    try {
      log('Calling checkForUpdates...');
      const result = await checkForUpdates(true);
      log('checkForUpdates returned:', result);
      setUpdateInfo(result);
      if (result.currentVersion) void reportVersion().catch(() => {});
    } catch (failure) {
      console.error('[useAppUpdate] Update check failed:', failure);
      setError(CHECK_ERROR);
    }
  }, []);

  useEffect(() => {
    log('Hook initialized, isLoggedIn:', isLoggedIn, 'hasChecked:', hasChecked.current);
    // The wait is not cancelled by an unmount: a frame replaced while the sign-in stays stored
    // still makes its check and its report.
    setTimeout(() => {
      void (async () => {
        if (hasChecked.current) {
          log('Already checked this session, skipping');
          return;
        }
        if (!(await isAuthenticated())) {
          log('No token found, skipping update check');
          return;
        }
        hasChecked.current = true;
        log('Running update check...');
        await runCheck();
      })();
    }, CHECK_DELAY_MS);
    // One check per mount, whatever the sign-in flag does afterwards.
    // eslint-disable-next-line react-hooks/exhaustive-deps -- runs once per mount by design
  }, []);

  const checkNow = useCallback(async () => {
    log('checkNow called, force:', true, 'isChecking:', checking.current);
    if (checking.current) {
      log('Already checking, skipping');
      return;
    }
    checking.current = true;
    setIsChecking(true);
    setError(null);
    try {
      await runCheck();
    } finally {
      log('Check completed, setting isChecking to false');
      checking.current = false;
      setIsChecking(false);
    }
  }, [runCheck]);

  const dismiss = useCallback(async () => {
    if (!updateInfo?.latestVersion) return;
    try {
      await dismissUpdate(updateInfo.latestVersion);
      setUpdateInfo({ ...updateInfo, available: false });
    } catch (failure) {
      console.error('Failed to dismiss update:', failure);
    }
  }, [updateInfo]);

  const install = useCallback(async () => {
    const url = updateInfo?.downloadUrl;
    if (!url) {
      setError(NO_DOWNLOAD_LINK);
      return;
    }
    setIsDownloading(true);
    setError(null);
    try {
      await openDownload(url, setDownloadProgress);
    } catch (failure) {
      console.error('Download failed:', failure);
      setError(DOWNLOAD_ERROR);
    } finally {
      setIsDownloading(false);
      setDownloadProgress(null);
    }
  }, [updateInfo]);

  return {
    updateAvailable: updateInfo?.available ?? false,
    updateInfo,
    isChecking,
    isDownloading,
    downloadProgress,
    error,
    checkNow,
    dismiss,
    install,
  };
}
