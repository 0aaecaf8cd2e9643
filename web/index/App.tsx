import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { CalendarEvent } from '../calendar/calendar-types';
import { initDatabase } from '../data/database';
import { getSetting } from '../data/settings';
import type { Week } from '../data/types';
import { weekOfPickedDay } from '../data/week-dates';
import { ensureCurrentWeek, upsertWeek } from '../data/weeks';
import {
  connectGmail,
  disconnectGmail,
  getGmailUserEmail,
  isGmailConnected,
  loadGmailTokens,
} from '../email/gmail-connection';
import {
  apiGetCurrentUser,
  apiLogout,
  getStoredUser,
  isAuthenticated,
  useCloudSync,
} from '../frame/account-services';
import { AppFrame } from '../frame/AppFrame';
import type { AccountUser, DashboardTab } from '../frame/frame-types';
import { LoginScreen } from '../frame/LoginScreen';
import { ToastProvider } from '../frame/ToastContext';
import { Dashboard } from '../scanning/Dashboard';

const NARROW_WIDTH = 768;
const GMAIL_CHECK_INTERVAL_MS = 60_000;
const PARASHA_PREFIX = /^(פרשת|פָּרָשַׁת) /;

/** The name a calendar pick stores: a parasha without its leading word, nothing otherwise. */
export function weekNameOfEvent(event: CalendarEvent): string | undefined {
  return event.type === 'parasha' ? event.name.replace(PARASHA_PREFIX, '') : undefined;
}

// The root: boots the database, the sign-in and the first download, and chooses the screen.
export function App() {
  const { t, i18n } = useTranslation();
  const [user, setUser] = useState<AccountUser | null>(null);
  const [isCheckingSignIn, setIsCheckingSignIn] = useState(true);
  const [dbReady, setDbReady] = useState(false);
  const [dbError, setDbError] = useState<string | null>(null);
  const [isSyncing, setIsSyncing] = useState(false);
  const [refreshKey, setRefreshKey] = useState(0);
  const [selectedWeek, setSelectedWeek] = useState<Week | null>(null);
  const [gmailConnected, setGmailConnected] = useState(false);
  const [gmailEmail, setGmailEmail] = useState<string | null>(null);
  const [connectingGmail, setConnectingGmail] = useState(false);
  const [isMobile, setIsMobile] = useState(false);
  const [dashboardTab, setDashboardTab] = useState<DashboardTab>('home');
  const [showYearSidebar, setShowYearSidebar] = useState(false);
  const [showSyncSettings, setShowSyncSettings] = useState(false);
  const lastSyncedUserId = useRef<string | null>(null);

  const userId = user ? String(user.id) : undefined;
  const { syncFromCloud } = useCloudSync(userId);

  // Narrow-window watch.
  useEffect(() => {
    const check = () => setIsMobile(window.innerWidth <= NARROW_WIDTH);
    check();
    window.addEventListener('resize', check);
    return () => window.removeEventListener('resize', check);
  }, []);

  // Gmail status: at once, on every change of user, and every 60 s.
  const checkGmailStatus = useCallback(() => {
    const connected = isGmailConnected();
    setGmailConnected(connected);
    if (connected) setGmailEmail(getGmailUserEmail());
  }, []);
  useEffect(() => {
    checkGmailStatus();
    const timer = setInterval(checkGmailStatus, GMAIL_CHECK_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [user, checkGmailStatus]);
  useEffect(() => {
    loadGmailTokens().then(checkGmailStatus, () => {});
  }, [checkGmailStatus]);

  // Sign-in check.
  useEffect(() => {
    (async () => {
      setIsCheckingSignIn(true);
      if (await isAuthenticated()) {
        const cached = getStoredUser();
        if (cached) setUser(cached);
        try {
          setUser(await apiGetCurrentUser());
        } catch (error) {
          console.error('Error verifying user:', error);
        }
      } else {
        setUser(null);
      }
      setIsCheckingSignIn(false);
    })();
  }, []);

  // Database start.
  useEffect(() => {
    (async () => {
      try {
        await initDatabase();
        const language = await getSetting('app_language');
        if (language && language !== i18n.language) void i18n.changeLanguage(language);
        setDbReady(true);
        ensureCurrentWeek().catch((error) => console.warn('Background week initialization failed:', error));
      } catch (error) {
        console.error('Database initialization error:', error);
        setDbError(t('app.dbError'));
      }
    })();
    // Runs once per page.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // First download per signed-in user.
  useEffect(() => {
    if (!userId || !dbReady || isSyncing || lastSyncedUserId.current === userId) return;
    (async () => {
      console.log('Starting initial sync from cloud for user:', userId);
      setIsSyncing(true);
      lastSyncedUserId.current = userId;
      try {
        const success = await syncFromCloud();
        console.log('Initial sync completed, success:', success);
        setRefreshKey((key) => key + 1);
      } catch (error) {
        console.error('Initial sync failed:', error);
        lastSyncedUserId.current = null;
      }
      setIsSyncing(false);
    })();
    // isSyncing is read, not followed: a download that ends does not re-run the rule.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [userId, dbReady, syncFromCloud]);

  const handleLoginSuccess = async (signedIn: AccountUser) => {
    setUser(signedIn);
    if (!dbReady) return;
    const id = String(signedIn.id);
    console.log('Starting immediate sync after login for user:', id);
    setIsSyncing(true);
    lastSyncedUserId.current = id;
    try {
      const success = await syncFromCloud();
      console.log('Post-login sync completed, success:', success);
    } catch (error) {
      console.error('Post-login sync failed:', error);
      lastSyncedUserId.current = null;
    }
    setIsSyncing(false);
    setRefreshKey((key) => key + 1);
  };

  const handleLogout = async () => {
    try {
      await apiLogout();
      disconnectGmail();
      setGmailConnected(false);
      setGmailEmail(null);
      setUser(null);
      lastSyncedUserId.current = null;
    } catch (error) {
      console.error('Error signing out:', error);
    }
  };

  const handleConnectGmail = async () => {
    setConnectingGmail(true);
    console.log('Starting Gmail connection for user:', user?.email);
    try {
      const result = await connectGmail(user?.email);
      console.log('Gmail connection result:', result);
      if (result.success) {
        setGmailConnected(true);
        setGmailEmail(result.email || null);
        console.log('Gmail connected successfully:', result.email);
      } else {
        console.error('Gmail connection failed:', result.error);
        alert(result.error);
      }
    } catch (error) {
      console.error('Gmail connection error:', error);
      alert('שגיאה בחיבור Gmail');
    }
    setConnectingGmail(false);
  };

  const handleEventSelect = async (event: CalendarEvent) => {
    try {
      const day = new Date(event.date.getFullYear(), event.date.getMonth(), event.date.getDate());
      const picked = weekOfPickedDay(day);
      const week = await upsertWeek(picked.week_number, picked.year, weekNameOfEvent(event), undefined, undefined, picked.shabbat_date);
      setSelectedWeek(week);
      setRefreshKey((key) => key + 1);
    } catch (error) {
      console.error('Error selecting event:', error);
    }
  };

  const handleDataChanged = () => setRefreshKey((key) => key + 1);

  const renderPage = () => (
    <Dashboard
      key={refreshKey}
      initialWeek={selectedWeek}
      onWeekChange={setSelectedWeek}
      onLogout={handleLogout}
      onOpenWeekSelector={() => setShowYearSidebar(true)}
      gmailConnected={gmailConnected}
      gmailEmail={gmailEmail}
      onConnectGmail={handleConnectGmail}
      onTabChange={setDashboardTab}
    />
  );

  if (dbError) {
    return (
      <div className="app-error-container">
        <h2 className="app-error-title">{dbError}</h2>
        <button type="button" className="btn btn-primary" onClick={() => window.location.reload()}>
          {t('common.tryAgain')}
        </button>
      </div>
    );
  }
  if (isCheckingSignIn || !dbReady || isSyncing) {
    const text = isCheckingSignIn ? 'בודק התחברות...' : isSyncing ? 'מסנכרן נתונים מהענן...' : t('app.initDb');
    return (
      <div className="app-loading-container">
        <div className="app-loading-spinner" />
        <p>{text}</p>
      </div>
    );
  }
  if (!user) return <LoginScreen onLoginSuccess={handleLoginSuccess} />;
  return (
    <ToastProvider>
      <AppFrame
        user={user}
        isMobile={isMobile}
        gmailConnected={gmailConnected}
        gmailEmail={gmailEmail}
        connectingGmail={connectingGmail}
        handleConnectGmail={handleConnectGmail}
        handleLogout={handleLogout}
        showSyncSettings={showSyncSettings}
        setShowSyncSettings={setShowSyncSettings}
        showYearSidebar={showYearSidebar}
        setShowYearSidebar={setShowYearSidebar}
        dashboardTab={dashboardTab}
        handleEventSelect={handleEventSelect}
        setUser={setUser}
        handleDataChanged={handleDataChanged}
        selectedWeek={selectedWeek}
        renderPage={renderPage}
      />
    </ToastProvider>
  );
}

