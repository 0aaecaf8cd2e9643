import { useEffect, useRef, useState, type FormEvent } from 'react';
import {
  apiAutoLogin,
  apiForgotPassword,
  apiLogin,
  clearCredentials,
  hasRefreshToken,
  loadCredentials,
  registrationUrl,
  saveCredentials,
} from './account-services';
import type { AccountUser } from './frame-types';
import { NO_LASTING_STORE_TEXT } from '../host-api/secrets';

interface Message {
  kind: 'success' | 'error';
  text: string;
}

const SAMPLE_ADDRESS = 'office@synagogue.org';

// The vendor-account login: automatic with the stored refresh token, else e-mail and password,
// with a remembered login and password recovery.
export function LoginScreen({ onLoginSuccess }: { onLoginSuccess: (user: AccountUser) => void }) {
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [rememberMe, setRememberMe] = useState(false);
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<Message | null>(null);
  const [forgotMode, setForgotMode] = useState(false);
  const [forgotEmail, setForgotEmail] = useState('');
  const started = useRef(false);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    (async () => {
      if (await hasRefreshToken()) {
        setBusy(true);
        setMessage({ kind: 'success', text: 'מתחבר אוטומטית...' });
        try {
          const result = await apiAutoLogin();
          if (result.success && result.user) {
            onLoginSuccess(result.user);
            return;
          }
        } catch {
          // the form below takes over
        } finally {
          setBusy(false);
          setMessage(null);
        }
      }
      try {
        const remembered = await loadCredentials();
        if (remembered) {
          setEmail(remembered.email);
          setPassword(remembered.password);
          setRememberMe(true);
        }
      } catch {
        // an unreadable remembered login leaves the form empty
      }
    })();
  }, [onLoginSuccess]);

  const handleLogin = async (event: FormEvent) => {
    event.preventDefault();
    const address = email.trim();
    if (!address) return setMessage({ kind: 'error', text: 'נא להזין כתובת אימייל' });
    if (!password.trim()) return setMessage({ kind: 'error', text: 'נא להזין סיסמה' });
    setBusy(true);
    setMessage(null);
    try {
      // The password is sent and remembered as typed: blanks can be part of it.
      const result = await apiLogin(address, password, rememberMe);
      if (result.success && result.user) {
        if (!rememberMe) await clearCredentials();
        else if ((await saveCredentials(address, password)) === 'session') {
          alert(`הסיסמה נשמרה לזמן הפעלה זו בלבד: ${NO_LASTING_STORE_TEXT}`);
        }
        setMessage({ kind: 'success', text: 'מתחבר...' });
        onLoginSuccess(result.user);
      } else {
        setMessage({ kind: 'error', text: result.error || 'שגיאה בהתחברות' });
      }
    } catch (error) {
      setMessage({ kind: 'error', text: (error instanceof Error && error.message) || 'שגיאה בהתחברות' });
    }
    setBusy(false);
  };

  const handleForgot = async (event: FormEvent) => {
    event.preventDefault();
    const address = forgotEmail.trim();
    if (!address) return setMessage({ kind: 'error', text: 'נא להזין כתובת אימייל' });
    setBusy(true);
    setMessage(null);
    try {
      const result = await apiForgotPassword(address);
      if (result.success) {
        setMessage({ kind: 'success', text: 'סיסמה חדשה נשלחה למייל שלך!' });
        setForgotEmail('');
        setTimeout(() => {
          setForgotMode(false);
          setMessage(null);
        }, 3000);
      } else {
        setMessage({ kind: 'error', text: result.error || 'שגיאה בשליחת הסיסמה' });
      }
    } catch (error) {
      setMessage({ kind: 'error', text: (error instanceof Error && error.message) || 'שגיאה בשליחת הסיסמה' });
    }
    setBusy(false);
  };

  const messageLine = message && <p className={`message-text ${message.kind}`}>{message.text}</p>;

  return (
    <div className="login-screen">
      <div className="login-card" dir="rtl">
        <h1 className="login-title">🏛️ תמרודל</h1>
        {forgotMode ? (
          <>
            <p className="login-subtitle">שחזור סיסמה</p>
            <form className="login-form" onSubmit={handleForgot}>
              <label htmlFor="forgot-email">כתובת אימייל</label>
              <input
                id="forgot-email"
                type="email"
                dir="ltr"
                autoComplete="email"
                placeholder={SAMPLE_ADDRESS}
                value={forgotEmail}
                disabled={busy}
                onChange={(e) => setForgotEmail(e.target.value)}
              />
              <button type="submit" className="login-submit" disabled={busy}>
                {busy ? 'שולח...' : 'שלח סיסמה חדשה'}
              </button>
            </form>
            <div className="login-info">
              <p>הזן את כתובת האימייל שלך ונשלח לך סיסמה חדשה.</p>
              <button
                type="button"
                className="login-link-button"
                onClick={() => {
                  setForgotMode(false);
                  setMessage(null);
                }}
              >
                חזרה להתחברות
              </button>
              {messageLine}
            </div>
          </>
        ) : (
          <>
            <p className="login-subtitle">התחבר כדי לסנכרן את הנתונים בין כל המכשירים שלך</p>
            <form className="login-form" onSubmit={handleLogin} noValidate>
              <label htmlFor="email">כתובת אימייל</label>
              <input
                id="email"
                type="email"
                dir="ltr"
                autoComplete="email"
                placeholder={SAMPLE_ADDRESS}
                value={email}
                disabled={busy}
                onChange={(e) => setEmail(e.target.value)}
              />
              <label htmlFor="password">סיסמה</label>
              <input
                id="password"
                type="password"
                dir="ltr"
                autoComplete="current-password"
                placeholder="••••••••"
                value={password}
                disabled={busy}
                onChange={(e) => setPassword(e.target.value)}
              />
              <label className="login-remember">
                <input
                  type="checkbox"
                  checked={rememberMe}
                  disabled={busy}
                  onChange={(e) => setRememberMe(e.target.checked)}
                />
                <span className={`login-remember__box${rememberMe ? ' login-remember__box--checked' : ''}`}>
                  {rememberMe ? '✓' : ''}
                </span>
                זכור אותי
              </label>
              <button type="submit" className="login-submit" disabled={busy}>
                {busy ? 'מתחבר...' : 'התחבר'}
              </button>
            </form>
            <div className="login-info">
              <h3>התחברות עם סיסמה</h3>
              <p>הזן את האימייל והסיסמה שקיבלת במייל בעת ההרשמה.</p>
              <p>
                שכחת סיסמה?{' '}
                <button
                  type="button"
                  className="login-link-button"
                  onClick={() => {
                    setForgotMode(true);
                    setMessage(null);
                    setForgotEmail(email);
                  }}
                >
                  שחזר סיסמה
                </button>
              </p>
              <p className="login-register">
                עדיין לא נרשמת?{' '}
                <a href={registrationUrl} target="_blank" rel="noopener noreferrer">
                  הירשם כאן
                </a>
              </p>
              {messageLine}
            </div>
          </>
        )}
      </div>
    </div>
  );
}
