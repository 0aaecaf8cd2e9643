// The dashboard's header band: logo, the week card, the Gmail button and the user menu.
import { useEffect, useRef, useState } from 'react';
import type { Week } from '../data/types';
import { ChevronDownIcon, LogoIcon, LogoutIcon } from '../widgets/icons';

export interface DashboardHeaderProps {
  userName: string;
  userInitials: string;
  synagogueName?: string | null;
  selectedWeek: Week | null;
  onOpenWeekSelector?: () => void;
  onLogout?: () => void;
  gmailConnected?: boolean;
  gmailEmail?: string | null;
  onConnectGmail?: () => void;
}

export function weekLine(week: Week | null): string {
  if (!week) return 'טוען...';
  if (week.parasha_name_he) return `פרשת ${week.parasha_name_he}`;
  return `שבוע ${week.week_number}`;
}

export function DashboardHeader(props: DashboardHeaderProps) {
  const { selectedWeek, gmailConnected, synagogueName } = props;
  const [menuOpen, setMenuOpen] = useState(false);
  const userBox = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const closeOutside = (event: MouseEvent) => {
      if (userBox.current && !userBox.current.contains(event.target as Node)) setMenuOpen(false);
    };
    document.addEventListener('mousedown', closeOutside);
    return () => document.removeEventListener('mousedown', closeOutside);
  }, []);

  return (
    <header className="dashboard-header">
      <div className="header-top">
        <div className="header-right">
          <div className="logo">
            <div className="logo-icon">
              <LogoIcon />
            </div>
            <div className="logo-text">תמרודל</div>
          </div>
          <div className="shabbat-card clickable" title="לחץ לבחירת שבוע" onClick={props.onOpenWeekSelector}>
            <span className="shabbat-selector-hint">
              <ChevronDownIcon />
            </span>
            <div className="shabbat-text">
              <span className="shabbat-greeting">שבת שלום!</span>
              <span className="shabbat-parasha">{weekLine(selectedWeek)}</span>
              <span className="shabbat-date">{selectedWeek?.shabbat_date ?? ''}</span>
            </div>
          </div>
        </div>
        <div className="header-left">
          <button
            type="button"
            className={`header-gmail-btn${gmailConnected ? ' connected' : ''}`}
            title={gmailConnected ? `Gmail מחובר: ${props.gmailEmail ?? ''}` : 'לחץ לחיבור Gmail'}
            onClick={gmailConnected ? undefined : props.onConnectGmail}
          >
            <span className="gmail-indicator" />
            {gmailConnected ? 'Gmail' : 'חבר Gmail'}
          </button>
          <div className="header-user-container" ref={userBox}>
            <div className={`header-user${menuOpen ? ' active' : ''}`} onClick={() => setMenuOpen((open) => !open)}>
              <div className="header-user-avatar">{props.userInitials}</div>
              <div className="header-user-info">
                {synagogueName ? <span className="header-user-synagogue">{synagogueName}</span> : null}
                <span className="header-user-name">{props.userName}</span>
              </div>
              <div className="header-user-chevron">
                <ChevronDownIcon />
              </div>
            </div>
            {menuOpen ? (
              <div className="header-user-dropdown">
                <button
                  type="button"
                  className="dropdown-item logout"
                  onClick={() => {
                    setMenuOpen(false);
                    props.onLogout?.();
                  }}
                >
                  <LogoutIcon />
                  התנתק
                </button>
              </div>
            ) : null}
          </div>
        </div>
      </div>
    </header>
  );
}
