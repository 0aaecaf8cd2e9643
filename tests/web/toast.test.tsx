import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider, useToast, type ToastOperations } from '../../web/frame/ToastContext';

function Harness({ expose }: { expose: (ops: ToastOperations) => void }) {
  expose(useToast());
  return null;
}

function renderProvider() {
  let ops!: ToastOperations;
  const view = render(
    <ToastProvider>
      <Harness expose={(o) => (ops = o)} />
    </ToastProvider>,
  );
  return { ops: () => ops, view };
}

const messages = () => [...document.querySelectorAll('.toast-message')].map((n) => n.textContent);

describe('toast service', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('announces downloads with and without a file name', () => {
    const { ops } = renderProvider();
    act(() => ops().showDownloadSuccess('דוח.csv'));
    act(() => ops().showDownloadSuccess(''));
    act(() => ops().showDownloadSuccess());
    expect(messages()).toEqual([
      'המסמך "דוח.csv" הורד בהצלחה לתיקיית ההורדות',
      'המסמך הורד בהצלחה לתיקיית ההורדות',
      'המסמך הורד בהצלחה לתיקיית ההורדות',
    ]);
    expect(document.querySelectorAll('.toast.toast-success')).toHaveLength(3);
  });

  it('keeps the newest last and closes each one 3 seconds after its own start', () => {
    const { ops } = renderProvider();
    act(() => ops().showToast('one'));
    act(() => vi.advanceTimersByTime(400));
    act(() => ops().showToast('two', 'error'));
    act(() => vi.advanceTimersByTime(400));
    act(() => ops().showToast('three', 'info'));
    expect(messages()).toEqual(['one', 'two', 'three']);
    act(() => vi.advanceTimersByTime(2200));
    expect(messages()).toEqual(['two', 'three']);
    act(() => vi.advanceTimersByTime(400));
    expect(messages()).toEqual(['three']);
    act(() => vi.advanceTimersByTime(400));
    expect(messages()).toEqual([]);
    expect(document.querySelector('.toast-container')).not.toBeNull();
  });

  it('closes a toast on a click without touching a later one', () => {
    const { ops } = renderProvider();
    act(() => ops().showToast('first'));
    fireEvent.click(screen.getByText('first'));
    expect(messages()).toEqual([]);
    act(() => vi.advanceTimersByTime(1000));
    act(() => ops().showToast('second'));
    act(() => vi.advanceTimersByTime(2500));
    expect(messages()).toEqual(['second']);
  });

  it('refuses to work outside a provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useToast())).toThrow('useToast must be used within a ToastProvider');
  });
});
