// The operations under the update hook: the running version and platform, the check with its
// throttle, the dismissal, the version report and opening a download address.
import { apiCheckForUpdates, apiDismissUpdate, apiReportVersion } from '../account/service-api';
import { getVersion } from '../host-api/app';
import { plainStorage } from '../host-api/local-storage';
import { platform } from '../host-api/os';
import { openWithDefaultHandler } from '../host-api/shell';
import type { UpdateInfo } from './update-types';

export const LAST_CHECK_KEY = 'app_update_last_check';
export const DISMISSED_VERSION_KEY = 'app_update_dismissed_version';
/** An unforced check waits this long after the last one. */
export const CHECK_INTERVAL_MS = 300_000;
const FALLBACK_VERSION = '1.0.0';
const PLATFORMS = ['linux', 'windows', 'android', 'ios'];
const DEFAULT_PLATFORM = 'linux';

const log = (...parts: unknown[]) => console.log('[UpdateService]', ...parts);

/** The running version; "1.0.0" when the host cannot say. */
export async function getAppVersion(): Promise<string> {
  try {
    return await getVersion();
  } catch (error) {
    console.error('Failed to get app version:', error);
    return FALLBACK_VERSION;
  }
}

/** The platform the host reports; "linux" when it names another or cannot be read. */
export function getAppPlatform(): string {
  try {
    const name = platform();
    return PLATFORMS.includes(name) ? name : DEFAULT_PLATFORM;
  } catch {
    return DEFAULT_PLATFORM;
  }
}

/** Whether an unforced check may ask the service now. */
export function shouldCheckForUpdates(now: number = Date.now()): boolean {
  const stored = plainStorage()?.getItem(LAST_CHECK_KEY);
  if (!stored) return true;
  const last = Date.parse(stored);
  // A stored time that cannot be read holds nothing back.
  if (Number.isNaN(last)) return true;
  return now - last > CHECK_INTERVAL_MS;
}

function nothingOffered(version: string): UpdateInfo {
  return { available: false, currentVersion: version, latestVersion: version };
}

/** Asks the service for a newer version; a skipped or failed check offers nothing. */
export async function checkForUpdates(force = false): Promise<UpdateInfo> {
  log('checkForUpdates called, force:', force);
  if (!force && !shouldCheckForUpdates()) {
    log('Skipping check - checked recently');
    return nothingOffered(await getAppVersion());
  }
  const version = await getAppVersion();
  const appPlatform = getAppPlatform();
  log('Checking updates for version:', version, 'platform:', appPlatform);
  const answer = await apiCheckForUpdates(version, appPlatform);
  try {
    plainStorage()?.setItem(LAST_CHECK_KEY, new Date().toISOString());
  } catch (error) {
    console.warn('[UpdateService] Could not record the check time:', error);
  }
  log('Server response:', answer);
  if (!answer.success) {
    log('Check failed:', answer.error);
    return nothingOffered(version);
  }
  log('Server says update_available:', answer.update_available);
  const info: UpdateInfo = {
    available: answer.update_available === true,
    currentVersion: answer.current_version as string,
    latestVersion: answer.latest_version as string,
  };
  if (answer.download_url !== undefined) info.downloadUrl = answer.download_url as string | null;
  if (answer.release_notes !== undefined) info.releaseNotes = answer.release_notes as string | null;
  if (answer.file_size !== undefined) info.fileSize = answer.file_size as string | number | null;
  log('Update available:', info.available);
  return info;
}

export async function dismissUpdate(version: string): Promise<void> {
  plainStorage()?.setItem(DISMISSED_VERSION_KEY, version);
  await apiDismissUpdate(version);
}

export async function reportVersion(): Promise<void> {
  await apiReportVersion(await getAppVersion(), getAppPlatform());
}

/** Opens the address in the default browser; the progress callback is never called. */
export async function openDownload(url: string, onProgress?: (progress: number) => void): Promise<void> {
  void onProgress;
  try {
    await openWithDefaultHandler(url);
  } catch {
    window.open(url, '_blank');
  }
}

export const UpdateService = {
  getAppVersion,
  getAppPlatform,
  shouldCheckForUpdates,
  checkForUpdates,
  dismissUpdate,
  reportVersion,
  openDownload,
};
