import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../web/frame/i18n';

const account = vi.hoisted(() => ({
  isAuthenticated: vi.fn(() => false),
  getStoredUser: vi.fn(() => null as unknown),
  apiGetCurrentUser: vi.fn(async () => null as unknown),
  apiLogout: vi.fn(async () => {}),
  apiLogin: vi.fn(),
  apiAutoLogin: vi.fn(async () => ({ success: false })),
  apiForgotPassword: vi.fn(),
  hasRefreshToken: vi.fn(() => false),
  loadCredentials: vi.fn(async () => null),
  saveCredentials: vi.fn(),
  clearCredentials: vi.fn(),
  registrationUrl: 'https://vendor.example/#register',
  sync: vi.fn(async () => true),
  useCloudSync: vi.fn(),
}));
account.useCloudSync.mockImplementation(() => ({ syncFromCloud: account.sync }));
const data = vi.hoisted(() => ({
  initDatabase: vi.fn(async () => {}),
  getSetting: vi.fn(async () => null as string | null),
  ensureCurrentWeek: vi.fn(async () => ({ id: 1, week_number: 3, year: 2025, parasha_name_he: 'שמות' })),
  upsertWeek: vi.fn(),
}));

vi.mock('../../web/frame/account-services', () => account);
vi.mock('../../web/account/service-api', () => account);
vi.mock('../../web/sync/use-cloud-sync', () => ({ useCloudSync: account.useCloudSync }));
vi.mock('../../web/data/database', () => ({ initDatabase: data.initDatabase }));
vi.mock('../../web/data/settings', () => ({ getSetting: data.getSetting, setSetting: vi.fn() }));
vi.mock('../../web/data/weeks', () => ({ ensureCurrentWeek: data.ensureCurrentWeek, upsertWeek: data.upsertWeek }));
const gmail = vi.hoisted(() => ({
  connectGmail: vi.fn(),
  disconnectGmail: vi.fn(),
  getGmailUserEmail: vi.fn(() => null as string | null),
  isGmailConnected: vi.fn(() => false),
  loadGmailTokens: vi.fn(async () => {}),
  listeners: new Set<() => void>(),
  onGmailConnectionChange(listener: () => void) {
    gmail.listeners.add(listener);
    return () => gmail.listeners.delete(listener);
  },
}));
vi.mock('../../web/email/gmail-connection', () => gmail);

const { App, weekNameOfEvent } = await import('../../web/index/App');
const { chooseScreen } = await import('../../web/index/screen-choice');
initTranslations();

const user = { id: 5, email: 'office@example.org', contact_name: 'גבאי', synagogue_name: 'אהל משה' };

beforeEach(() => {
  vi.clearAllMocks();
  account.useCloudSync.mockImplementation(() => ({ syncFromCloud: account.sync }));
  account.isAuthenticated.mockReturnValue(false);
  account.getStoredUser.mockReturnValue(null);
  account.apiGetCurrentUser.mockResolvedValue(null);
  data.initDatabase.mockResolvedValue(undefined);
  gmail.isGmailConnected.mockReturnValue(false);
  gmail.getGmailUserEmail.mockReturnValue(null);
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

describe('application root', () => {
  it('checks the sign-in first, then shows the login screen without a stored token', async () => {
    let finishDb!: () => void;
    data.initDatabase.mockReturnValue(new Promise<void>((r) => (finishDb = r)));
    render(<App />);
    expect(screen.getByText(/בודק התחברות|מאתחל מסד נתונים/)).toBeTruthy();
    await screen.findByText('מאתחל מסד נתונים...');
    await act(async () => finishDb());
    await screen.findByText('התחבר');
    expect(account.apiGetCurrentUser).not.toHaveBeenCalled();
    expect(account.sync).not.toHaveBeenCalled();
  });

  it('shows the database error screen with its retry button', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    data.initDatabase.mockRejectedValue(new Error('disk full'));
    render(<App />);
    await screen.findByText('שגיאה באתחול מסד הנתונים');
    expect(screen.getByText('נסה שוב').className).toBe('btn btn-primary');
  });

  it('downloads once for a confirmed user and then shows the frame', async () => {
    account.isAuthenticated.mockReturnValue(true);
    account.apiGetCurrentUser.mockResolvedValue(user);
    let finishSync!: (ok: boolean) => void;
    account.sync.mockReturnValue(new Promise<boolean>((r) => (finishSync = r)));
    const { container } = render(<App />);
    await screen.findByText('מסנכרן נתונים מהענן...');
    await act(async () => finishSync(true));
    await waitFor(() => expect(container.querySelector('.app-container')).not.toBeNull());
    expect(account.sync).toHaveBeenCalledTimes(1);
    expect(account.useCloudSync).toHaveBeenLastCalledWith('5');
  });

  it('ends on the login screen when the service does not confirm the cached user', async () => {
    account.isAuthenticated.mockReturnValue(true);
    account.getStoredUser.mockReturnValue(user);
    account.apiGetCurrentUser.mockResolvedValue(null);
    render(<App />);
    await screen.findByText('התחבר');
  });

  it('stores a parasha without its leading word and nothing for a holiday', () => {
    const day = new Date(2025, 9, 25);
    const event = { date: day, hebrewDate: '', isShabbat: true, weekNumber: 43 };
    expect(weekNameOfEvent({ ...event, name: 'פָּרָשַׁת נֹחַ', type: 'parasha' })).toBe('נֹחַ');
    expect(weekNameOfEvent({ ...event, name: 'פרשת לך לך', type: 'parasha' })).toBe('לך לך');
    expect(weekNameOfEvent({ ...event, name: 'חנוכה', type: 'holiday' })).toBeUndefined();
  });

  it('chooses the screen by the first state that applies', () => {
    const ready = { dbError: null, dbReady: true, isCheckingSignIn: false, isSyncing: false, signedIn: true };
    const cases: [Partial<Omit<typeof ready, 'dbError'>> & { dbError?: string }, string, string?][] = [
      [{ dbError: 'broken', isCheckingSignIn: true }, 'error', 'broken'],
      [{ isCheckingSignIn: true, isSyncing: true, dbReady: false }, 'loading', 'בודק התחברות...'],
      [{ isSyncing: true, dbReady: false }, 'loading', 'מסנכרן נתונים מהענן...'],
      [{ dbReady: false }, 'loading', 'init'],
      [{ signedIn: false }, 'login'],
      [{}, 'frame'],
    ];
    for (const [state, kind, text] of cases) {
      const screenChoice = chooseScreen({ ...ready, ...state }, 'init');
      expect(screenChoice.kind).toBe(kind);
      if (text) expect((screenChoice as { text: string }).text).toBe(text);
    }
  });
});

describe('session and Gmail state', () => {
  async function signedInFrame() {
    account.isAuthenticated.mockReturnValue(true);
    account.apiGetCurrentUser.mockResolvedValue(user);
    const rendered = render(<App />);
    await waitFor(() => expect(account.sync).toHaveBeenCalled());
    await screen.findByText('התנתק');
    return rendered;
  }

  beforeEach(() => {
    Object.defineProperty(window, 'innerWidth', { configurable: true, value: 600 });
    vi.spyOn(window, 'alert').mockImplementation(() => {});
  });

  it('keeps the user signed in and says so when the sign-in cannot be forgotten', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    account.apiLogout.mockRejectedValueOnce(new Error('secret store error: locked'));
    await signedInFrame();
    fireEvent.click(screen.getByText('התנתק'));
    await waitFor(() => expect(window.alert).toHaveBeenCalledWith('שגיאה בהתנתקות'));
    expect(gmail.disconnectGmail).not.toHaveBeenCalled();
    expect(document.querySelector('.app-container')).not.toBeNull();
  });

  it('signs out to the login screen and disconnects Gmail', async () => {
    await signedInFrame();
    fireEvent.click(screen.getByText('התנתק'));
    await screen.findByText('התחבר');
    expect(gmail.disconnectGmail).toHaveBeenCalledTimes(1);
    expect(account.sync).toHaveBeenCalledTimes(1);
  });

  it('reads the stored Gmail state and connects with the account address as the hint', async () => {
    gmail.isGmailConnected.mockReturnValue(false);
    gmail.connectGmail.mockResolvedValueOnce({ success: false, error: 'ההתחברות בוטלה. אנא נסה שוב.' });
    gmail.connectGmail.mockResolvedValueOnce({ success: true, email: 'gabbai@gmail.example' });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await signedInFrame();
    // The frame's user bar and the dashboard's header both offer the connection.
    fireEvent.click((await screen.findAllByText('חבר Gmail'))[0]);
    await waitFor(() => expect(window.alert).toHaveBeenCalledWith('ההתחברות בוטלה. אנא נסה שוב.'));
    fireEvent.click((await screen.findAllByText('חבר Gmail'))[0]);
    await screen.findAllByTitle('Gmail מחובר: gabbai@gmail.example');
    expect(gmail.connectGmail).toHaveBeenCalledWith('office@example.org');
  });

  it('offers a new Gmail sign-in as soon as a message finds the connection forgotten', async () => {
    gmail.isGmailConnected.mockReturnValue(true);
    gmail.getGmailUserEmail.mockReturnValue('gabbai@gmail.example');
    await signedInFrame();
    await screen.findAllByTitle('Gmail מחובר: gabbai@gmail.example');
    // Google refused the renewal while a message was sent, long before the next minute's check.
    gmail.isGmailConnected.mockReturnValue(false);
    act(() => gmail.listeners.forEach((listener) => listener()));
    expect(screen.getAllByText('חבר Gmail')).not.toHaveLength(0);
    expect(screen.queryAllByTitle(/^Gmail מחובר/)).toHaveLength(0);
  });
});
