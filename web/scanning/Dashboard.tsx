import { useEffect, useState } from 'react';
import { getStoredUser } from '../account/stored-sign-in';
import { ArchivePage } from '../calendar/ArchivePage';
import type { Week } from '../data/types';
import { ensureCurrentWeek } from '../data/weeks';
import type { DashboardTab } from '../frame/frame-types';
import { LabelPrintingEntry } from '../printing/LabelPrintingEntry';
import { CartLauncher } from './cart/CartLauncher';
import { MembersPage } from '../members/MembersPage';
import { MitzvotPage } from '../members/MitzvotPage';

export interface DashboardProps {
  initialWeek: Week | null;
  onWeekChange: (week: Week | null) => void;
  onLogout: () => void;
  onOpenWeekSelector: () => void;
  gmailConnected: boolean;
  gmailEmail: string | null;
  onConnectGmail: () => void;
  onTabChange: (tab: DashboardTab) => void;
}

// The dashboard of the selected week. Starts on its home tab; with no week selected it takes
// the current week's row.
export function Dashboard({ initialWeek, onWeekChange, onTabChange, onOpenWeekSelector }: DashboardProps) {
  const [week, setWeek] = useState<Week | null>(initialWeek);
  const [archiveShown, setArchiveShown] = useState(false);

  useEffect(() => {
    onTabChange('home');
    if (initialWeek) return;
    ensureCurrentWeek()
      .then((current) => {
        setWeek(current);
        onWeekChange(current);
      })
      .catch((error) => console.error('Error loading the current week:', error));
    // eslint-disable-next-line react-hooks/exhaustive-deps -- once per mount: a new refresh key remounts the dashboard
  }, []);

  return (
    <section className="dashboard">
      <header className="dashboard-header">
        <button type="button" className="dashboard-week" onClick={onOpenWeekSelector}>
          {week ? week.parasha_name_he || week.shabbat_date || `${week.week_number}/${week.year}` : ''}
        </button>
      </header>
      <LabelPrintingEntry />
      {/* The sale: opens the purchase cart for the selected week. */}
      {week && <CartLauncher week={week} />}
      <RecordScreens />
      {/* Archive entry, by the texts of the dashboard's tab bar. */}
      <nav className="dashboard-archive-entry" style={{ display: 'flex', gap: 8 }}>
        <button
          type="button"
          onClick={() => {
            setArchiveShown(false);
            onTabChange('home');
          }}
        >
          דף הבית
        </button>
        <button
          type="button"
          onClick={() => {
            setArchiveShown(true);
            onTabChange('archive');
          }}
        >
          ארכיון
        </button>
      </nav>
      {archiveShown && <ArchivePage onSendReminder={() => {}} onEditPurchase={() => {}} />}
    </section>
  );
}

// The members and mitzvot screens, each opened by the text of its tab.
function RecordScreens() {
  const [screen, setScreen] = useState<'members' | 'mitzvot' | null>(null);
  const [currentUser] = useState(getStoredUser);
  return (
    <div className="dashboard-record-screens">
      <button type="button" onClick={() => setScreen('members')}>
        מתפללים
      </button>
      <button type="button" onClick={() => setScreen('mitzvot')}>
        מצוות
      </button>
      {screen === 'members' && <MembersPage currentUser={currentUser} />}
      {screen === 'mitzvot' && <MitzvotPage />}
    </div>
  );
}
