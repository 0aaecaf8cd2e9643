import { useState, type ReactNode } from 'react';
import type { Week } from '../data/types';
import type { CalendarEvent } from '../calendar/calendar-types';
import { HebrewCalendarSidebar } from '../calendar/HebrewCalendarSidebar';
import { UpdateModal } from '../updates/UpdateModal';
import { useAppUpdate } from '../updates/useAppUpdate';
import type { AccountUser, DashboardTab } from './frame-types';
import { CalendarButton } from './CalendarButton';
import { SettingsModal } from './SettingsModal';
import { TitleBar } from './TitleBar';
import { UserInfoBar } from './UserInfoBar';

export interface AppFrameProps {
  user: AccountUser;
  isMobile: boolean;
  gmailConnected: boolean;
  gmailEmail: string | null;
  connectingGmail: boolean;
  handleConnectGmail: () => void;
  handleLogout: () => void;
  showSyncSettings: boolean;
  setShowSyncSettings: (show: boolean) => void;
  showYearSidebar: boolean;
  setShowYearSidebar: (show: boolean) => void;
  dashboardTab: DashboardTab;
  handleEventSelect: (event: CalendarEvent) => void;
  setUser: (user: AccountUser) => void;
  handleDataChanged: () => void;
  selectedWeek: Week | null;
  renderPage: () => ReactNode;
}

// What a signed-in user sees: title bar, user bar (narrow windows), the main area and the
// frame's dialogs and side panel.
export function AppFrame(props: AppFrameProps) {
  const { updateAvailable, updateInfo } = useAppUpdate(true);
  const [showUpdateModal, setShowUpdateModal] = useState(false);

  return (
    <div className="app-container">
      <TitleBar
        title="תמרודל"
        updateAvailable={updateAvailable}
        latestVersion={updateInfo?.latestVersion}
        onSettingsClick={() => props.setShowSyncSettings(true)}
        onUpdateClick={() => {
          if (updateInfo?.downloadUrl) setShowUpdateModal(true);
        }}
      />
      {props.isMobile && (
        <UserInfoBar
          user={props.user}
          gmailConnected={props.gmailConnected}
          gmailEmail={props.gmailEmail}
          connectingGmail={props.connectingGmail}
          onConnectGmail={props.handleConnectGmail}
          onLogout={props.handleLogout}
        />
      )}
      <main className={`app-main${props.isMobile ? ' app-main--mobile' : ''}`}>{props.renderPage()}</main>
      {props.showSyncSettings && (
        <SettingsModal
          onClose={() => props.setShowSyncSettings(false)}
          onLogout={props.handleLogout}
          onLoginSuccess={(user) => {
            props.setUser(user);
            props.setShowSyncSettings(false);
            props.handleDataChanged();
          }}
        />
      )}
      {props.dashboardTab === 'home' && <CalendarButton onClick={() => props.setShowYearSidebar(true)} />}
      <HebrewCalendarSidebar
        isOpen={props.showYearSidebar}
        onClose={() => props.setShowYearSidebar(false)}
        onEventSelect={props.handleEventSelect}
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
