import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SessionContext, type Session } from '../../web/account/use-session';
import { GmailContext, type Gmail } from '../../web/email/use-gmail';
import { AppFrame, type AppFrameProps } from '../../web/frame/AppFrame';
import { initTranslations } from '../../web/frame/i18n';
import { TitleBar } from '../../web/frame/TitleBar';

initTranslations();

type Call = [string, unknown];

function installHost(answers: Record<string, unknown> = {}) {
  const calls: Call[] = [];
  window.__TAMRODEL_IPC__ = {
    invoke: (cmd: string, args?: unknown) => {
      calls.push([cmd, args]);
      return Promise.resolve(answers[cmd] ?? null);
    },
  };
  return calls;
}

const user = { id: 7, email: 'office@example.org', contact_name: '', synagogue_name: '' };

interface FrameSetup {
  props?: Partial<AppFrameProps>;
  gmail?: Partial<Gmail>;
  session?: Partial<Session>;
  width?: number;
}

function frame({ props = {}, gmail = {}, session = {}, width = 600 }: FrameSetup = {}) {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
  const sessionValue: Session = { user, logout: vi.fn(async () => {}), onSignedIn: vi.fn(), ...session };
  const gmailValue: Gmail = { connected: false, email: null, connecting: false, connect: vi.fn(async () => {}), ...gmail };
  return (
    <SessionContext.Provider value={sessionValue}>
      <GmailContext.Provider value={gmailValue}>
        <AppFrame
          showCalendarButton
          calendarOpen={false}
          onCalendarOpenChange={vi.fn()}
          onEventSelect={vi.fn()}
          selectedWeek={null}
          {...props}
        >
          <div>dashboard</div>
        </AppFrame>
      </GmailContext.Provider>
    </SessionContext.Provider>
  );
}

afterEach(() => {
  delete (window as { __TAMRODEL_IPC__?: unknown }).__TAMRODEL_IPC__;
});

describe('title bar', () => {
  beforeEach(() => vi.spyOn(console, 'log').mockImplementation(() => {}));

  it('drives the window "main" and drags only from the free part of the bar', async () => {
    const calls = installHost({ 'plugin:window|is_maximized': false });
    const { container } = render(<TitleBar title="תמרודל" updateAvailable={false} />);
    const bar = container.querySelector('.title-bar')!;
    await waitFor(() => {
      fireEvent.mouseDown(bar);
      expect(calls.map((c) => c[0])).toContain('plugin:window|start_dragging');
    });
    calls.length = 0;
    for (const button of ['─', '□', '✕']) fireEvent.mouseDown(screen.getByText(button));
    fireEvent.mouseDown(screen.getByText('תמרודל'));
    fireEvent.click(screen.getByText('─'));
    fireEvent.click(screen.getByText('□'));
    await waitFor(() => expect(calls.map((c) => c[0])).toContain('plugin:window|maximize'));
    fireEvent.click(screen.getByText('✕'));
    await waitFor(() => expect(calls.map((c) => c[0])).toContain('plugin:window|close'));
    expect(calls).toEqual([
      ['plugin:window|start_dragging', { label: 'main' }],
      ['plugin:window|minimize', { label: 'main' }],
      ['plugin:window|is_maximized', { label: 'main' }],
      ['plugin:window|maximize', { label: 'main' }],
      ['plugin:window|close', { label: 'main' }],
    ]);
  });

  it('restores a maximised window', async () => {
    const calls = installHost({ 'plugin:window|is_maximized': true });
    render(<TitleBar title="t" updateAvailable={false} />);
    await act(async () => {
      await new Promise((r) => setTimeout(r, 0));
    });
    fireEvent.click(screen.getByText('□'));
    await waitFor(() => expect(calls.map((c) => c[0])).toContain('plugin:window|unmaximize'));
    expect(calls.map((c) => c[0])).not.toContain('plugin:window|maximize');
  });

  it('does nothing outside the host', async () => {
    render(<TitleBar title="t" updateAvailable={false} />);
    fireEvent.click(screen.getByText('✕'));
    expect(screen.getByText('t')).toBeTruthy();
  });

  it('shows the update dot with its tooltip and reports clicks', () => {
    const onUpdateClick = vi.fn();
    render(<TitleBar title="t" updateAvailable latestVersion="1.2.0" onUpdateClick={onUpdateClick} />);
    const dot = screen.getByTitle('גרסה חדשה זמינה: 1.2.0 - לחץ להורדה');
    fireEvent.click(dot);
    expect(onUpdateClick).toHaveBeenCalledTimes(1);
  });
});

describe('frame', () => {
  beforeEach(() => vi.spyOn(console, 'log').mockImplementation(() => {}));

  it('shows the user bar with fallbacks in narrow windows only', () => {
    const { container, rerender } = render(frame());
    expect(container.querySelector('.user-info-bar__synagogue')!.textContent).toBe('בית הכנסת');
    expect(screen.getByText('office@example.org')).toBeTruthy();
    expect(container.querySelector('.app-main--mobile')).not.toBeNull();
    rerender(frame({ width: 769 }));
    act(() => {
      window.dispatchEvent(new Event('resize'));
    });
    expect(container.querySelector('.user-info-bar')).toBeNull();
    expect(container.querySelector('.app-main--mobile')).toBeNull();
    expect(screen.getByText('dashboard')).toBeTruthy();
  });

  it('labels the Gmail button by its state and connects only while disconnected', () => {
    const connect = vi.fn(async () => {});
    const { rerender } = render(frame({ gmail: { connecting: true, connect } }));
    const connecting = screen.getByText('מתחבר...').closest('button')!;
    expect(connecting.disabled).toBe(true);
    rerender(frame({ gmail: { connect } }));
    fireEvent.click(screen.getByText('חבר Gmail'));
    expect(connect).toHaveBeenCalledTimes(1);
    rerender(frame({ gmail: { connected: true, email: 'a@b.c', connect } }));
    const connected = screen.getByTitle('Gmail מחובר: a@b.c');
    fireEvent.click(connected);
    expect(connect).toHaveBeenCalledTimes(1);
    expect(connected.className).toContain('gmail-status-btn--connected');
  });

  it('shows the calendar button on the home tab only and opens the sidebar', () => {
    const onCalendarOpenChange = vi.fn();
    const { rerender, container } = render(frame({ props: { onCalendarOpenChange } }));
    fireEvent.click(screen.getByTitle('לוח שנה עברי'));
    expect(onCalendarOpenChange).toHaveBeenCalledWith(true);
    rerender(frame({ props: { showCalendarButton: false } }));
    expect(container.querySelector('.hebrew-calendar-fab')).toBeNull();
  });

  it('opens the settings dialog from the title bar and closes it again', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(frame());
    expect(document.querySelector('.sync-close')).toBeNull();
    fireEvent.click(screen.getByText('הגדרות'));
    fireEvent.click(document.querySelector('.sync-close')!);
    expect(document.querySelector('.sync-close')).toBeNull();
  });

  it('signs out through the session from the user bar', () => {
    const logout = vi.fn(async () => {});
    render(frame({ session: { logout } }));
    fireEvent.click(screen.getByText('התנתק'));
    expect(logout).toHaveBeenCalledTimes(1);
  });
});
