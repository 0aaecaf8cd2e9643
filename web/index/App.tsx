import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useSessionState } from '../account/session-state';
import { SessionContext, type Session } from '../account/use-session';
import { GmailContext, useGmailState, type Gmail } from '../email/use-gmail';
import { AppFrame } from '../frame/AppFrame';
import type { AccountUser } from '../frame/frame-types';
import { LoginScreen } from '../frame/LoginScreen';
import { PageRestartNotice } from '../frame/PageRestartNotice';
import { ToastProvider } from '../frame/ToastContext';
import { Dashboard } from '../dashboard/Dashboard';
import { useAccountDownload } from '../sync/use-account-download';
import { chooseScreen } from './screen-choice';
import { useDatabaseStart } from './use-database-start';
import { useWeekChoice } from './use-week-choice';

export { weekNameOfEvent } from './use-week-choice';

// The root. Toasts live above every screen, so a notice outlasts the switch from the loading
// screen to the frame.
export function App() {
  return (
    <ToastProvider>
      <PageRestartNotice />
      <AppScreens />
    </ToastProvider>
  );
}

// Composes the database start, the session, the account's downloads, the Gmail state and the
// week choice, and shows the screen they call for.
function AppScreens() {
  const { t } = useTranslation();
  const { dbReady, dbError } = useDatabaseStart();
  const session = useSessionState();
  const userId = session.user ? String(session.user.id) : undefined;
  const download = useAccountDownload(userId, dbReady);
  const gmail = useGmailState(session.user);
  const weeks = useWeekChoice(download.refresh);
  const { setUser, signOut } = session;
  const { downloadAfterLogin, forget, refresh } = download;

  const handleLoginSuccess = useCallback(
    async (signedIn: AccountUser) => {
      setUser(signedIn);
      if (dbReady) await downloadAfterLogin(String(signedIn.id));
    },
    [setUser, dbReady, downloadAfterLogin],
  );

  const disconnectGmail = gmail.disconnect;
  const handleLogout = useCallback(async () => {
    if (!(await signOut())) {
      alert('שגיאה בהתנתקות');
      return;
    }
    disconnectGmail();
    forget();
  }, [signOut, disconnectGmail, forget]);

  const sessionValue = useMemo<Session | null>(
    () =>
      session.user && {
        user: session.user,
        logout: handleLogout,
        onSignedIn: (user) => {
          setUser(user);
          refresh();
        },
      },
    [session.user, handleLogout, setUser, refresh],
  );
  const hint = session.user?.email;
  const connectGmail = gmail.connect;
  const gmailValue = useMemo<Gmail>(
    () => ({
      connected: gmail.connected,
      email: gmail.email,
      connecting: gmail.connecting,
      connect: () => connectGmail(hint),
    }),
    [gmail.connected, gmail.email, gmail.connecting, connectGmail, hint],
  );

  const screen = chooseScreen(
    {
      dbError,
      dbReady,
      isCheckingSignIn: session.isCheckingSignIn,
      isSyncing: download.isSyncing,
      signedIn: session.user !== null,
    },
    t('app.initDb'),
  );
  if (screen.kind === 'error') {
    return (
      <div className="app-error-container">
        <h2 className="app-error-title">{screen.text}</h2>
        <button type="button" className="btn btn-primary" onClick={() => window.location.reload()}>
          {t('common.tryAgain')}
        </button>
      </div>
    );
  }
  if (screen.kind === 'loading') {
    return (
      <div className="app-loading-container">
        <div className="app-loading-spinner" />
        <p>{screen.text}</p>
      </div>
    );
  }
  if (screen.kind === 'login' || !sessionValue) return <LoginScreen onLoginSuccess={handleLoginSuccess} />;
  return (
    <SessionContext.Provider value={sessionValue}>
      <GmailContext.Provider value={gmailValue}>
        <AppFrame
          showCalendarButton={weeks.dashboardTab === 'home'}
          calendarOpen={weeks.showYearSidebar}
          onCalendarOpenChange={weeks.setShowYearSidebar}
          onEventSelect={weeks.handleEventSelect}
          selectedWeek={weeks.selectedWeek}
        >
          <Dashboard
            key={download.refreshKey}
            initialWeek={weeks.selectedWeek}
            onWeekChange={weeks.setSelectedWeek}
            onLogout={handleLogout}
            onOpenWeekSelector={() => weeks.setShowYearSidebar(true)}
            gmailConnected={gmail.connected}
            gmailEmail={gmail.email}
            onConnectGmail={gmailValue.connect}
            onTabChange={weeks.setDashboardTab}
          />
        </AppFrame>
      </GmailContext.Provider>
    </SessionContext.Provider>
  );
}
