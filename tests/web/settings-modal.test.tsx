import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../web/frame/i18n';

const settings = new Map<string, string>();
const account = vi.hoisted(() => ({
  isAuthenticated: vi.fn(() => false),
  getStoredUser: vi.fn(() => null as unknown),
  apiGetCurrentUser: vi.fn(async () => null as unknown),
  apiLogin: vi.fn(),
  apiLogout: vi.fn(async () => {}),
  registrationUrl: 'https://vendor.example/#register',
}));
const email = vi.hoisted(() => ({
  getResendSettings: vi.fn(async () => null as unknown),
  saveResendSettings: vi.fn(async () => true),
  sendTestEmail: vi.fn(),
}));
const gmail = vi.hoisted(() => ({ disconnectGmail: vi.fn() }));

vi.mock('../../web/frame/account-services', () => account);
vi.mock('../../web/email/email-settings', () => email);
vi.mock('../../web/email/email-service', () => ({ sendTestEmail: email.sendTestEmail }));
vi.mock('../../web/email/gmail-connection', () => gmail);
vi.mock('../../web/data/settings', () => ({
  getSetting: vi.fn(async (key: string) => settings.get(key) || null),
  setSetting: vi.fn(async (key: string, value: string) => void settings.set(key, value)),
}));

const { SettingsModal } = await import('../../web/frame/SettingsModal');
initTranslations();

const cachedUser = { id: 1, email: 'office@example.org', contact_name: 'גבאי', synagogue_name: 'אהל משה' };

function open(overrides: Partial<Parameters<typeof SettingsModal>[0]> = {}) {
  const props = { onClose: vi.fn(), onLoginSuccess: vi.fn(), onLogout: vi.fn(), ...overrides };
  render(<SettingsModal {...props} />);
  return props;
}

beforeEach(() => {
  settings.clear();
  vi.clearAllMocks();
  account.isAuthenticated.mockReturnValue(false);
  account.getStoredUser.mockReturnValue(null);
  account.apiGetCurrentUser.mockResolvedValue(null);
});

describe('settings dialog', () => {
  it('closes by the backdrop only after 100 ms, by × at once', async () => {
    vi.useFakeTimers();
    const props = open();
    fireEvent.click(document.querySelector('.sync-overlay')!);
    expect(props.onClose).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(100));
    fireEvent.click(document.querySelector('.sync-modal')!);
    expect(props.onClose).not.toHaveBeenCalled();
    fireEvent.click(document.querySelector('.sync-overlay')!);
    expect(props.onClose).toHaveBeenCalledTimes(1);
    fireEvent.click(document.querySelector('.sync-close')!);
    expect(props.onClose).toHaveBeenCalledTimes(2);
    vi.useRealTimers();
  });

  it('shows the cached user, then the sign-in form when the service is unreachable', async () => {
    account.isAuthenticated.mockReturnValue(true);
    account.getStoredUser.mockReturnValue(cachedUser);
    let answer!: (user: unknown) => void;
    account.apiGetCurrentUser.mockReturnValue(new Promise((r) => (answer = r)));
    open();
    await screen.findByText('מחובר');
    expect(screen.getByText('office@example.org')).toBeTruthy();
    // An empty congregation setting takes the account's name.
    await waitFor(() => expect(settings.get('synagogue_name')).toBe('אהל משה'));
    await act(async () => answer(null));
    await screen.findByText('התחברות');
  });

  it('checks the sign-in fields, trims the address only and reports the user', async () => {
    const props = open();
    await screen.findByText('התחברות');
    fireEvent.click(screen.getByText('התחבר'));
    expect(screen.getByText('נא למלא אימייל וסיסמה')).toBeTruthy();
    account.apiLogin.mockResolvedValueOnce({ success: false });
    fireEvent.change(screen.getByLabelText('אימייל:'), { target: { value: 'office@example.org' } });
    fireEvent.change(screen.getByLabelText('סיסמה:'), { target: { value: ' secret ' } });
    fireEvent.click(screen.getByText('התחבר'));
    await screen.findByText('שגיאה בהתחברות');
    account.apiLogin.mockResolvedValueOnce({ success: true, user: cachedUser });
    fireEvent.click(screen.getByText('התחבר'));
    await screen.findByText('התחברת בהצלחה!');
    expect(account.apiLogin).toHaveBeenLastCalledWith('office@example.org', ' secret ');
    expect(props.onLoginSuccess).toHaveBeenCalledWith(cachedUser);
  });

  it('signs out of the account and Gmail and tells the frame', async () => {
    account.isAuthenticated.mockReturnValue(true);
    account.apiGetCurrentUser.mockResolvedValue(cachedUser);
    const props = open();
    fireEvent.click(await screen.findByText('התנתק'));
    await screen.findByText('התנתקת בהצלחה');
    expect(account.apiLogout).toHaveBeenCalled();
    expect(gmail.disconnectGmail).toHaveBeenCalled();
    expect(props.onLogout).toHaveBeenCalled();
    expect(screen.getByText('התחברות')).toBeTruthy();
  });

  it('saves the key, refuses a test without an address and stores the language', async () => {
    open();
    fireEvent.click(screen.getByText('תבנית הודעה', { selector: '.settings-tab span' }));
    const save = screen.getByText('שמור מפתח API') as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText('מפתח API של Resend'), { target: { value: 're_key' } });
    fireEvent.click(screen.getByText('שלח בדיקה'));
    expect(screen.getByText('נא למלא את מפתח ה-API ואת כתובת המייל לבדיקה')).toBeTruthy();
    fireEvent.click(save);
    await screen.findByText('מפתח API נשמר בהצלחה');
    expect(email.saveResendSettings).toHaveBeenCalledWith({ apiKey: 're_key' });

    fireEvent.click(screen.getByText('שפה', { selector: '.settings-tab span' }));
    expect(document.querySelector('.sync-message')).toBeNull();
    fireEvent.click(screen.getByText('English'));
    await waitFor(() => expect(settings.get('app_language')).toBe('en'));
    expect(screen.getByText('שפה וכללי')).toBeTruthy();
    expect((screen.getByLabelText('שם בית הכנסת:') as HTMLInputElement).dir).toBe('ltr');
  });
});
