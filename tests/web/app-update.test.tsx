import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

const service = vi.hoisted(() => ({
  isAuthenticated: vi.fn(async () => true),
  apiCheckForUpdates: vi.fn(),
  apiReportVersion: vi.fn(async () => ({ success: true })),
}));
vi.mock('../../web/account/service-api', () => service);
vi.mock('../../web/host-api/app', () => ({ getVersion: vi.fn(async () => '1.0.0') }));

const { useAppUpdate } = await import('../../web/updates/useAppUpdate');

beforeEach(() => {
  vi.clearAllMocks();
  vi.useFakeTimers();
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

describe('update state of the frame', () => {
  it('checks once, 2 seconds after mount, and reports the running version', async () => {
    service.apiCheckForUpdates.mockResolvedValue({
      success: true,
      update_available: true,
      latest_version: '1.1.0',
      download_url: 'https://vendor.example/setup',
      release_notes: 'notes',
      file_size: 10,
    });
    const { result } = renderHook(() => useAppUpdate(true));
    await act(async () => vi.advanceTimersByTime(1900));
    expect(service.apiCheckForUpdates).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTimeAsync(200));
    expect(service.apiCheckForUpdates).toHaveBeenCalledWith('1.0.0');
    expect(result.current.updateAvailable).toBe(true);
    expect(result.current.updateInfo?.latestVersion).toBe('1.1.0');
    expect(service.apiReportVersion).toHaveBeenCalledWith('1.0.0');
  });

  it('makes no check without a stored sign-in, and a failed check offers nothing', async () => {
    service.isAuthenticated.mockResolvedValueOnce(false);
    const first = renderHook(() => useAppUpdate(true));
    await act(async () => vi.advanceTimersByTimeAsync(2100));
    expect(service.apiCheckForUpdates).not.toHaveBeenCalled();
    expect(first.result.current.updateInfo).toBeNull();

    service.apiCheckForUpdates.mockResolvedValue({ success: false, error: 'x', update_available: false });
    const second = renderHook(() => useAppUpdate(true));
    await act(async () => vi.advanceTimersByTimeAsync(2100));
    expect(second.result.current.updateAvailable).toBe(false);
    expect(second.result.current.updateInfo?.available).toBe(false);
  });
});
