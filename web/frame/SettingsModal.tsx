import { useEffect, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { getSetting, setSetting } from '../data/settings';
import { disconnectGmail } from '../email/gmail-connection';
import { sendTestEmail } from '../email/email-service';
import { getResendSettings, saveResendSettings } from '../email/email-settings';
import { NO_LASTING_STORE_TEXT } from '../host-api/secrets';
import {
  apiGetCurrentUser,
  apiLogin,
  apiLogout,
  getStoredUser,
  isAuthenticated,
  registrationUrl,
} from './account-services';
import type { AccountUser } from './frame-types';
import { AccountTab } from './settings/AccountTab';
import { EmailTab } from './settings/EmailTab';
import { LanguageTab } from './settings/LanguageTab';
import { EnvelopeIcon, PersonIcon, TranslateIcon } from './SettingsIcons';

export type SettingsTab = 'account' | 'email' | 'language';
export interface SettingsMessage {
  type: 'success' | 'error';
  text: string;
}

export interface SettingsModalProps {
  onClose: () => void;
  onLoginSuccess: (user: AccountUser) => void;
  /** Called after a sign-out inside the dialog, so the frame signs out too. */
  onLogout?: () => void;
}

const LANGUAGE_KEY = 'app_language';
const SYNAGOGUE_KEY = 'synagogue_name';
const TEMPLATE_KEY = 'email_template';

// The settings dialog: account, e-mail (web API key, test message, message template), language.
export function SettingsModal({ onClose, onLoginSuccess, onLogout }: SettingsModalProps) {
  const { t, i18n } = useTranslation();
  const [activeTab, setActiveTab] = useState<SettingsTab>('account');
  const [message, setMessage] = useState<SettingsMessage | null>(null);
  const [closingAllowed, setClosingAllowed] = useState(false);
  const [accountUser, setAccountUser] = useState<AccountUser | null>(null);
  const [accountLoading, setAccountLoading] = useState(true);
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [signingIn, setSigningIn] = useState(false);
  const [language, setLanguage] = useState(i18n.language);
  const [synagogueName, setSynagogueName] = useState('');
  const [template, setTemplate] = useState('');
  const [apiKey, setApiKey] = useState('');
  const [testAddress, setTestAddress] = useState('');
  const [testing, setTesting] = useState(false);

  useEffect(() => {
    let mounted = true;
    const closingTimer = setTimeout(() => setClosingAllowed(true), 100);

    (async () => {
      try {
        const storedLanguage = await getSetting(LANGUAGE_KEY);
        if (storedLanguage && mounted) setLanguage(storedLanguage);
        const storedName = await getSetting(SYNAGOGUE_KEY);
        if (storedName && mounted) setSynagogueName(storedName);
        const storedTemplate = await getSetting(TEMPLATE_KEY);
        if (storedTemplate && mounted) setTemplate(storedTemplate);
        const resend = await getResendSettings();
        if (resend?.apiKey && mounted) setApiKey(resend.apiKey);
      } catch (error) {
        console.error('Error loading settings:', error);
      }
    })();

    (async () => {
      if (!(await isAuthenticated())) {
        if (mounted) setAccountLoading(false);
        return;
      }
      try {
        const cached = getStoredUser();
        if (cached && mounted) {
          setAccountUser(cached);
          if (cached.synagogue_name && !(await getSetting(SYNAGOGUE_KEY))) {
            await setSetting(SYNAGOGUE_KEY, cached.synagogue_name);
            if (mounted) setSynagogueName(cached.synagogue_name);
          }
        }
        const current = await apiGetCurrentUser();
        if (mounted) setAccountUser(current);
      } catch (error) {
        console.error('Error loading user data:', error);
      }
      if (mounted) setAccountLoading(false);
    })();

    return () => {
      mounted = false;
      clearTimeout(closingTimer);
    };
  }, []);

  const show = (type: SettingsMessage['type'], text: string, clearAfterMs?: number) => {
    setMessage({ type, text });
    if (clearAfterMs) setTimeout(() => setMessage(null), clearAfterMs);
  };

  const handleSignIn = async (event: FormEvent) => {
    event.preventDefault();
    if (!email || !password) {
      show('error', 'נא למלא אימייל וסיסמה');
      return;
    }
    setSigningIn(true);
    setMessage(null);
    try {
      // The password is sent as typed: blanks can be part of it.
      const result = await apiLogin(email.trim(), password);
      if (result.success && result.user) {
        show('success', 'התחברת בהצלחה!');
        setAccountUser(result.user);
        onLoginSuccess(result.user);
      } else {
        show('error', result.error || 'שגיאה בהתחברות');
      }
    } catch (error) {
      show('error', (error instanceof Error && error.message) || 'שגיאה בהתחברות');
    }
    setSigningIn(false);
  };

  const handleSignOut = async () => {
    try {
      await apiLogout();
      disconnectGmail();
      setAccountUser(null);
      show('success', 'התנתקת בהצלחה');
      onLogout?.();
    } catch {
      show('error', 'שגיאה בהתנתקות');
    }
  };

  const handleLanguage = async (code: string) => {
    setLanguage(code);
    void i18n.changeLanguage(code);
    try {
      await setSetting(LANGUAGE_KEY, code);
    } catch (error) {
      console.error('Error saving language:', error);
    }
  };

  const saveSetting = async (key: string, value: string, savedText: string, logLine: string) => {
    try {
      await setSetting(key, value);
      show('success', savedText, 3000);
    } catch (error) {
      console.error(logLine, error);
      show('error', 'Error saving settings');
    }
  };

  const handleSaveKey = async () => {
    try {
      const saved = await saveResendSettings({ apiKey });
      if (saved === 'session') {
        show('success', `מפתח API נשמר לזמן הפעלה זו בלבד: ${NO_LASTING_STORE_TEXT}`);
        return;
      }
      if (saved) {
        show('success', 'מפתח API נשמר בהצלחה', 3000);
        return;
      }
      console.error('Error saving Resend API key:', 'the key could not be stored');
    } catch (error) {
      console.error('Error saving Resend API key:', error);
    }
    show('error', 'שגיאה בשמירת מפתח API');
  };

  const handleTest = async () => {
    if (!testAddress || !apiKey) {
      show('error', 'נא למלא את מפתח ה-API ואת כתובת המייל לבדיקה');
      return;
    }
    setTesting(true);
    try {
      await saveResendSettings({ apiKey });
      const result = await sendTestEmail(testAddress);
      if (result.success) show('success', 'מייל בדיקה נשלח בהצלחה! בדוק את תיבת הדואר');
      else show('error', result.error || 'שגיאה בשליחת מייל הבדיקה');
    } catch (error) {
      console.error('Error testing email:', error);
      show('error', 'שגיאה בשליחת מייל הבדיקה');
    }
    setTesting(false);
    setTimeout(() => setMessage(null), 5000);
  };

  const selectTab = (tab: SettingsTab) => {
    setActiveTab(tab);
    setMessage(null);
  };

  const tabs: { id: SettingsTab; icon: JSX.Element; label: string }[] = [
    { id: 'account', icon: <PersonIcon />, label: 'חשבון' },
    { id: 'email', icon: <EnvelopeIcon />, label: t('settings.tabs.email') },
    { id: 'language', icon: <TranslateIcon />, label: t('settings.tabs.language') },
  ];

  return (
    <div className="sync-overlay" onClick={() => closingAllowed && onClose()}>
      <div className="sync-modal settings-modal" onClick={(e) => e.stopPropagation()}>
        <div className="sync-header">
          <h2>הגדרות</h2>
          <button type="button" className="sync-close" onClick={onClose}>
            ×
          </button>
        </div>
        <div className="settings-tabs">
          {tabs.map((tab) => (
            <button
              key={tab.id}
              type="button"
              className={`settings-tab${activeTab === tab.id ? ' active' : ''}`}
              onClick={() => selectTab(tab.id)}
            >
              {tab.icon}
              <span>{tab.label}</span>
            </button>
          ))}
        </div>
        <div className="sync-content">
          {message && <div className={`sync-message ${message.type}`}>{message.text}</div>}
          {activeTab === 'account' && (
            <AccountTab
              loading={accountLoading}
              user={accountUser}
              email={email}
              password={password}
              signingIn={signingIn}
              registrationUrl={registrationUrl}
              onEmailChange={setEmail}
              onPasswordChange={setPassword}
              onSubmit={handleSignIn}
              onSignOut={handleSignOut}
            />
          )}
          {activeTab === 'email' && (
            <EmailTab
              apiKey={apiKey}
              testAddress={testAddress}
              testing={testing}
              template={template}
              rtl={language === 'he'}
              onApiKeyChange={setApiKey}
              onTestAddressChange={setTestAddress}
              onTemplateChange={setTemplate}
              onTest={handleTest}
              onSaveKey={handleSaveKey}
              onSaveTemplate={() =>
                saveSetting(TEMPLATE_KEY, template, t('settings.email.saved'), 'Error saving email template:')
              }
            />
          )}
          {activeTab === 'language' && (
            <LanguageTab
              language={language}
              synagogueName={synagogueName}
              onLanguage={handleLanguage}
              onSynagogueNameChange={setSynagogueName}
              onSave={() =>
                saveSetting(SYNAGOGUE_KEY, synagogueName, t('settings.language.saved'), 'Error saving synagogue name:')
              }
            />
          )}
        </div>
      </div>
    </div>
  );
}
