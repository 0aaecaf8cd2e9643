import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../web/frame/i18n';
import { notePageRestart } from '../../web/frame/page-restart';
import { PageRestartNotice } from '../../web/frame/PageRestartNotice';
import { ToastProvider } from '../../web/frame/ToastContext';

initTranslations();

const notices = () => [...document.querySelectorAll('.toast.toast-info .toast-message')].map((n) => n.textContent);

function frame() {
  return render(
    <ToastProvider>
      <PageRestartNotice />
    </ToastProvider>,
  );
}

describe('a page the host started again after a fault', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    window.history.replaceState(null, '', '/index.html');
  });

  it('tells the operator once and takes the mark out of the address', () => {
    window.history.replaceState(null, '', '/index.html?restarted=1#top');
    notePageRestart();
    expect(window.location.pathname + window.location.search + window.location.hash).toBe('/index.html#top');

    const first = frame();
    expect(notices()).toEqual(['החלון הופעל מחדש לאחר תקלה']);
    act(() => vi.advanceTimersByTime(3000));
    expect(notices()).toEqual([]);
    first.unmount();

    // The frame mounted again (a login, a remount) or the page reloaded: not told again.
    frame().unmount();
    notePageRestart();
    frame();
    expect(notices()).toEqual([]);
  });

  it('keeps other parts of the address and says nothing on an ordinary start', () => {
    window.history.replaceState(null, '', '/index.html?week=12&restarted=1');
    notePageRestart();
    expect(window.location.search).toBe('?week=12');
    frame().unmount();

    window.history.replaceState(null, '', '/index.html?week=12');
    notePageRestart();
    frame();
    expect(notices()).toEqual([]);
    expect(window.location.search).toBe('?week=12');
  });
});
