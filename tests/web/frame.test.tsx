import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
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

function frameProps(overrides: Partial<AppFrameProps> = {}): AppFrameProps {
  return {
    user,
    isMobile: true,
    gmailConnected: false,
    gmailEmail: null,
    connectingGmail: false,
    handleConnectGmail: vi.fn(),
    handleLogout: vi.fn(),
    showSyncSettings: false,
    setShowSyncSettings: vi.fn(),
    showYearSidebar: false,
    setShowYearSidebar: vi.fn(),
    dashboardTab: 'home',
    handleEventSelect: vi.fn(),
    setUser: vi.fn(),
    handleDataChanged: vi.fn(),
    selectedWeek: null,
    renderPage: () => <div>dashboard</div>,
    ...overrides,
  };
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
    const { container, rerender } = render(<AppFrame {...frameProps()} />);
    expect(container.querySelector('.user-info-bar__synagogue')!.textContent).toBe('בית הכנסת');
    expect(screen.getByText('office@example.org')).toBeTruthy();
    expect(container.querySelector('.app-main--mobile')).not.toBeNull();
    rerender(<AppFrame {...frameProps({ isMobile: false })} />);
    expect(container.querySelector('.user-info-bar')).toBeNull();
    expect(container.querySelector('.app-main--mobile')).toBeNull();
    expect(screen.getByText('dashboard')).toBeTruthy();
  });

  it('labels the Gmail button by its state and connects only while disconnected', () => {
    const handleConnectGmail = vi.fn();
    const { rerender } = render(<AppFrame {...frameProps({ connectingGmail: true, handleConnectGmail })} />);
    const connecting = screen.getByText('מתחבר...').closest('button')!;
    expect(connecting.disabled).toBe(true);
    rerender(<AppFrame {...frameProps({ handleConnectGmail })} />);
    fireEvent.click(screen.getByText('חבר Gmail'));
    expect(handleConnectGmail).toHaveBeenCalledTimes(1);
    rerender(
      <AppFrame {...frameProps({ gmailConnected: true, gmailEmail: 'a@b.c', handleConnectGmail })} />,
    );
    const connected = screen.getByTitle('Gmail מחובר: a@b.c');
    fireEvent.click(connected);
    expect(handleConnectGmail).toHaveBeenCalledTimes(1);
    expect(connected.className).toContain('gmail-status-btn--connected');
  });

  it('shows the calendar button on the home tab only and opens the sidebar', () => {
    const setShowYearSidebar = vi.fn();
    const { rerender, container } = render(<AppFrame {...frameProps({ setShowYearSidebar })} />);
    fireEvent.click(screen.getByTitle('לוח שנה עברי'));
    expect(setShowYearSidebar).toHaveBeenCalledWith(true);
    rerender(<AppFrame {...frameProps({ dashboardTab: 'members' })} />);
    expect(container.querySelector('.hebrew-calendar-fab')).toBeNull();
  });

  it('opens the settings dialog from the title bar and closes it through its setter', () => {
    const setShowSyncSettings = vi.fn();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { container } = render(<AppFrame {...frameProps({ setShowSyncSettings })} />);
    fireEvent.click(screen.getByText('הגדרות'));
    expect(setShowSyncSettings).toHaveBeenCalledWith(true);
    render(<AppFrame {...frameProps({ showSyncSettings: true, setShowSyncSettings })} />);
    fireEvent.click(document.querySelector('.sync-close')!);
    expect(setShowSyncSettings).toHaveBeenLastCalledWith(false);
    expect(container).toBeTruthy();
  });
});
