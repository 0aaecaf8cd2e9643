import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installMockHost, removeMockHost, type MockHost } from './support/mock-host';

const service = vi.hoisted(() => ({
  isAuthenticated: vi.fn(async () => true),
  apiCheckForUpdates: vi.fn(),
  apiDismissUpdate: vi.fn(async () => ({ success: true })),
  apiReportVersion: vi.fn(async () => ({ success: true })),
}));
vi.mock('../../web/account/service-api', () => service);

const { useAppUpdate } = await import('../../web/updates/useAppUpdate');
const { checkForUpdates, LAST_CHECK_KEY, DISMISSED_VERSION_KEY } = await import(
  '../../web/updates/update-service'
);
const { UpdateModal } = await import('../../web/updates/UpdateModal');
const { updateFileName } = await import('../../web/updates/update-file-name');

const OFFER = {
  success: true,
  update_available: true,
  current_version: '1.0.0',
  latest_version: '1.1.0',
  download_url: 'https://vendor.example/downloads/tamrodel_1.1.0_amd64.deb',
  release_notes: 'notes',
  file_size: '48 MB',
};

let host: MockHost;
beforeEach(() => {
  vi.clearAllMocks();
  vi.useFakeTimers();
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  localStorage.clear();
  host = installMockHost();
  host.answer('plugin:app|version', '1.0.0');
  window.__TAMRODEL_OS__ = { platform: 'linux' };
});
afterEach(() => {
  vi.useRealTimers();
  removeMockHost();
  delete window.__TAMRODEL_OS__;
});

describe('update check of the frame', () => {
  it('checks once, forced, 2 seconds after mount, and reports the running version for linux', async () => {
    service.apiCheckForUpdates.mockResolvedValue(OFFER);
    localStorage.setItem(LAST_CHECK_KEY, new Date().toISOString());
    const { result } = renderHook(() => useAppUpdate(true));
    await act(async () => vi.advanceTimersByTime(1900));
    expect(service.apiCheckForUpdates).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTimeAsync(200));
    expect(service.apiCheckForUpdates).toHaveBeenCalledTimes(1);
    expect(service.apiCheckForUpdates).toHaveBeenCalledWith('1.0.0', 'linux');
    expect(result.current.updateAvailable).toBe(true);
    expect(result.current.updateInfo).toEqual({
      available: true,
      currentVersion: '1.0.0',
      latestVersion: '1.1.0',
      downloadUrl: OFFER.download_url,
      releaseNotes: 'notes',
      fileSize: '48 MB',
    });
    expect(service.apiReportVersion).toHaveBeenCalledWith('1.0.0', 'linux');

    // A dismissal remembers the version, tells the service and hides the dot.
    await act(async () => result.current.dismiss());
    expect(localStorage.getItem(DISMISSED_VERSION_KEY)).toBe('1.1.0');
    expect(service.apiDismissUpdate).toHaveBeenCalledWith('1.1.0');
    expect(result.current.updateAvailable).toBe(false);
    expect(result.current.updateInfo?.latestVersion).toBe('1.1.0');
  });

  it('makes no check without a stored sign-in; a failed check offers nothing and is still recorded', async () => {
    service.isAuthenticated.mockResolvedValueOnce(false);
    const first = renderHook(() => useAppUpdate(true));
    await act(async () => vi.advanceTimersByTimeAsync(2100));
    expect(service.apiCheckForUpdates).not.toHaveBeenCalled();
    expect(first.result.current.updateInfo).toBeNull();
    expect(localStorage.getItem(LAST_CHECK_KEY)).toBeNull();

    host.answer('plugin:app|version', () => Promise.reject('no version'));
    service.apiCheckForUpdates.mockResolvedValue({ success: false, error: 'x', update_available: false });
    const second = renderHook(() => useAppUpdate(true));
    await act(async () => vi.advanceTimersByTimeAsync(2100));
    expect(service.apiCheckForUpdates).toHaveBeenCalledWith('1.0.0', 'linux');
    expect(second.result.current.updateInfo).toEqual({
      available: false,
      currentVersion: '1.0.0',
      latestVersion: '1.0.0',
    });
    expect(localStorage.getItem(LAST_CHECK_KEY)).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });

  it('holds back an unforced check for 5 minutes after the recorded one', async () => {
    service.apiCheckForUpdates.mockResolvedValue(OFFER);
    const now = Date.now();
    const cases: [string | null, boolean][] = [
      [null, true],
      ['', true],
      ['not a time', true],
      [new Date(now - 300_000).toISOString(), false],
      [new Date(now - 300_001).toISOString(), true],
    ];
    for (const [stored, asks] of cases) {
      service.apiCheckForUpdates.mockClear();
      if (stored === null) localStorage.removeItem(LAST_CHECK_KEY);
      else localStorage.setItem(LAST_CHECK_KEY, stored);
      const info = await checkForUpdates();
      expect(service.apiCheckForUpdates.mock.calls.length, String(stored)).toBe(asks ? 1 : 0);
      if (!asks) expect(info).toEqual({ available: false, currentVersion: '1.0.0', latestVersion: '1.0.0' });
    }
  });
});

describe('update dialog', () => {
  const props = {
    onClose: vi.fn(),
    latestVersion: '1.1.0',
    releaseNotes: 'notes',
    fileSize: '48 MB',
    downloadUrl: OFFER.download_url,
    onDownloadComplete: vi.fn(),
  };
  const click = async (text: string) => {
    await act(async () => fireEvent.click(screen.getByText(text)));
  };

  it('names the file after the last part of the address', () => {
    expect(updateFileName('https://v.example/d/setup.exe', '1.2.0')).toBe('setup.exe');
    expect(updateFileName('https://v.example/d/', '1.2.0')).toBe('Tamrodel-1.2.0.deb');
    expect(updateFileName('https://v.example/d/a.deb?x=1', '1.2.0')).toBe('a.deb?x=1');
  });

  it('downloads while hidden, then starts the installer and closes the window 1 s later', async () => {
    let finish: (path: string) => void = () => {};
    host.answer('download_file', () => new Promise<string>((resolve) => (finish = resolve)));
    host.answer('open_file', null);
    host.answer('plugin:window|close', null);
    const view = render(<UpdateModal isOpen {...props} />);
    expect(screen.getByText('גרסה 1.1.0')).toBeTruthy();
    expect(screen.getByText('מה חדש:')).toBeTruthy();
    await click('הורד עכשיו');
    expect(screen.getByText('מוריד את העדכון...')).toBeTruthy();
    expect(host.calls.at(-1)).toEqual([
      'download_file',
      { url: OFFER.download_url, filename: 'tamrodel_1.1.0_amd64.deb' },
    ]);

    // A click inside keeps the dialog; the overlay hides it and the download goes on.
    fireEvent.click(screen.getByText('עדכון זמין'));
    expect(props.onClose).not.toHaveBeenCalled();
    fireEvent.click(view.container.querySelector('.update-modal-overlay')!);
    expect(props.onClose).toHaveBeenCalledTimes(1);
    view.rerender(<UpdateModal isOpen={false} {...props} />);
    await act(async () => finish('/data/updates/tamrodel_1.1.0_amd64.deb'));
    view.rerender(<UpdateModal isOpen {...props} />);
    expect(screen.getByText('ההורדה הושלמה!')).toBeTruthy();
    expect(props.onDownloadComplete).toHaveBeenCalledWith('/data/updates/tamrodel_1.1.0_amd64.deb');

    await click('התקן עכשיו');
    expect(screen.getByText('מפעיל את ההתקנה...')).toBeTruthy();
    expect(host.calls.at(-1)).toEqual(['open_file', { path: '/data/updates/tamrodel_1.1.0_amd64.deb' }]);
    await act(async () => vi.advanceTimersByTimeAsync(999));
    expect(host.calls.some(([cmd]) => cmd === 'plugin:window|close')).toBe(false);
    await act(async () => vi.advanceTimersByTimeAsync(1));
    expect(host.calls.at(-1)).toEqual(['plugin:window|close', { label: 'main' }]);
  });

  it('shows a failed download with its text and a failed start with its own text', async () => {
    render(<UpdateModal isOpen {...props} />);
    await click('הורד עכשיו');
    expect(screen.getByText('Command download_file not found')).toBeTruthy();
    await click('נסה שוב');
    expect(screen.getByText('הורד עכשיו')).toBeTruthy();

    host.answer('download_file', '/data/updates/a.deb');
    host.answer('open_file', () => Promise.reject('Open refused: the file was not downloaded by this run'));
    await click('הורד עכשיו');
    await click('התקן עכשיו');
    expect(screen.getByText('לא ניתן לפתוח את קובץ ההתקנה')).toBeTruthy();
    expect(screen.getByText('סגור')).toBeTruthy();
  });
});
