import { useEffect, useState } from 'react';
import { apiCheckForUpdates, apiReportVersion, isAuthenticated } from '../account/service-api';
import { getVersion } from '../host-api/app';
import type { UpdateInfo } from './update-types';

export interface AppUpdateState {
  updateAvailable: boolean;
  updateInfo: UpdateInfo | null;
}

const CHECK_DELAY_MS = 2000;
const FALLBACK_VERSION = '1.0.0';

/** One update check of the vendor service; a failed call still answers "nothing offered". */
export async function checkForUpdate(): Promise<UpdateInfo> {
  const currentVersion = await getVersion().catch(() => FALLBACK_VERSION);
  const answer = await apiCheckForUpdates(currentVersion);
  return {
    available: answer.success === true && answer.update_available === true,
    currentVersion,
    latestVersion: (answer.latest_version as string | undefined) ?? currentVersion,
    downloadUrl: (answer.download_url as string | null | undefined) ?? undefined,
    releaseNotes: (answer.release_notes as string | null | undefined) ?? undefined,
    fileSize: (answer.file_size as number | null | undefined) ?? undefined,
  };
}

// The frame's update state: 2 s after mount, while a sign-in is stored, one check; then the
// running version is reported to the service.
export function useAppUpdate(isSignedIn: boolean): AppUpdateState {
  const [updateInfo, setUpdateInfo] = useState<UpdateInfo | null>(null);

  useEffect(() => {
    console.log('[useAppUpdate] signed in:', isSignedIn);
    let active = true;
    const timer = setTimeout(async () => {
      try {
        if (!(await isAuthenticated())) return;
        const info = await checkForUpdate();
        if (!active) return;
        setUpdateInfo(info);
        void apiReportVersion(info.currentVersion).catch(() => {});
      } catch (error) {
        console.error('[useAppUpdate] Update check failed:', error);
      }
    }, CHECK_DELAY_MS);
    return () => {
      active = false;
      clearTimeout(timer);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- one check per mount
  }, []);

  return { updateAvailable: updateInfo?.available ?? false, updateInfo };
}
