// The banner: each message shows its full 3 seconds; no timer outlives the dashboard.
import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useDashboardMessage } from '../../../web/dashboard/use-dashboard-message';

describe('dashboard message', () => {
  afterEach(() => vi.useRealTimers());

  it('a second message 2 s after the first stays 3 s; unmounting cancels the timer', () => {
    vi.useFakeTimers();
    const { result, unmount } = renderHook(() => useDashboardMessage());
    act(() => result.current.showDashboardMessage('success', 'first'));
    act(() => vi.advanceTimersByTime(2000));
    act(() => result.current.showDashboardMessage('error', 'second'));
    act(() => vi.advanceTimersByTime(2999));
    expect(result.current.message).toEqual({ type: 'error', text: 'second' });
    act(() => vi.advanceTimersByTime(1));
    expect(result.current.message).toBeNull();

    act(() => result.current.showDashboardMessage('success', 'third'));
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
