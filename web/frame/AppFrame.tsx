import { useState, type ReactNode } from 'react';
import { useSession } from '../account/use-session';
import type { CalendarEvent } from '../calendar/calendar-types';
import { HebrewCalendarSidebar } from '../calendar/HebrewCalendarSidebar';
import type { Week } from '../data/types';
import { useGmail } from '../email/use-gmail';
import { UpdateModal } from '../updates/UpdateModal';
import { useAppUpdate } from '../updates/useAppUpdate';
import { CalendarButton } from './CalendarButton';
import { SettingsModal } from './SettingsModal';
import { TitleBar } from './TitleBar';
import { useNarrowWindow } from './use-narrow-window';
import { UserInfoBar } from './UserInfoBar';

export interface AppFrameProps {
  /** The main area (the dashboard). */
  children: ReactNode;
  /** The round calendar button shows while the dashboard's home tab is active. */
  showCalendarButton: boolean;
  calendarOpen: boolean;
  onCalendarOpenChange: (open: boolean) => void;
  onEventSelect: (event: CalendarEvent) => void;
  selectedWeek: Week | null;
}

// What a signed-in user sees: title bar, user bar (narrow windows), the main area and the
// frame's dialogs and side panel.
export function AppFrame(props: AppFrameProps) {
  const session = useSession();
  const gmail = useGmail();
  const isMobile = useNarrowWindow();
  const { updateAvailable, updateInfo } = useAppUpdate(session.user != null);
  const [showUpdateModal, setShowUpdateModal] = useState(false);
  const [showSettings, setShowSettings] = useState(false);

  return (
    <div className="app-container">
      <TitleBar
        title="תמרודל"
        updateAvailable={updateAvailable}
        latestVersion={updateInfo?.latestVersion}
        onSettingsClick={() => setShowSettings(true)}
        onUpdateClick={() => {
          if (updateInfo?.downloadUrl) setShowUpdateModal(true);
        }}
      />
      {isMobile && (
        <UserInfoBar
          user={session.user}
          gmailConnected={gmail.connected}
          gmailEmail={gmail.email}
          connectingGmail={gmail.connecting}
          onConnectGmail={gmail.connect}
          onLogout={session.logout}
        />
      )}
      <main className={`app-main${isMobile ? ' app-main--mobile' : ''}`}>{props.children}</main>
      {showSettings && (
        <SettingsModal
          onClose={() => setShowSettings(false)}
          onLogout={session.logout}
          onLoginSuccess={(user) => {
            session.onSignedIn(user);
            setShowSettings(false);
          }}
        />
      )}
      {props.showCalendarButton && <CalendarButton onClick={() => props.onCalendarOpenChange(true)} />}
      <HebrewCalendarSidebar
        isOpen={props.calendarOpen}
        onClose={() => props.onCalendarOpenChange(false)}
        onEventSelect={props.onEventSelect}
        selectedWeek={props.selectedWeek}
      />
      {updateInfo && (
        <UpdateModal
          isOpen={showUpdateModal}
          onClose={() => setShowUpdateModal(false)}
          latestVersion={updateInfo.latestVersion}
          releaseNotes={updateInfo.releaseNotes}
          fileSize={updateInfo.fileSize}
          downloadUrl={updateInfo.downloadUrl ?? ''}
          onDownloadComplete={(path) => console.log('Download complete:', path)}
        />
      )}
    </div>
  );
}
