import type { WeekKey } from '../data/week-dates';
import { weekTitle } from './archive/archive-model';
import { BarChartIcon, DownloadIcon } from './archive/archive-icons';
import { ArchiveSummary } from './archive/ArchiveSummary';
import { ArchiveWeekCard } from './archive/ArchiveWeekCard';
import { useArchiveYear } from './archive/use-archive-year';
import { yearLabel, yearOptionText } from './archive/year-label';

export interface ArchivePageProps {
  /** Remind a buyer of the unpaid purchases of the week the request comes from. */
  onSendReminder: (memberId: number, week?: WeekKey) => void;
  /** Edit a buyer's purchase in the week the request comes from. */
  onEditPurchase?: (memberId: number, week?: WeekKey) => void;
}

// The archive: the weeks of one calendar year that have purchases, newest first, beside the
// year's summary. It only reads.
export function ArchivePage({ onSendReminder, onEditPurchase }: ArchivePageProps) {
  const archive = useArchiveYear();

  if (archive.loading) {
    return <div className="archive-loading">טוען ארכיון...</div>;
  }

  return (
    <div className="archive-page">
      <header className="archive-header">
        <div className="archive-header__title">
          <div className="archive-header__tile">
            <BarChartIcon size={24} />
          </div>
          <div>
            <h2>ארכיון רכישות</h2>
            <p>צפייה בהיסטוריית הרכישות לפי שבוע</p>
          </div>
        </div>
        <button type="button" className="archive-outline-btn">
          <DownloadIcon />
          ייצוא לאקסל
        </button>
      </header>

      <div className="archive-columns">
        <div className="archive-weeks">
          <label className="archive-year-select">
            <span>שנה:</span>
            <select value={archive.shownYear} onChange={(e) => archive.chooseYear(Number(e.target.value))}>
              {archive.years.map((year) => (
                <option key={year} value={year}>
                  {yearOptionText(year)}
                </option>
              ))}
            </select>
          </label>
          {archive.weeks.length === 0 ? (
            <p className="archive-empty">אין נתונים לשנה זו</p>
          ) : (
            archive.weeks.map((week) => (
              <ArchiveWeekCard
                key={week.id}
                week={week}
                isOpen={archive.openTitle === weekTitle(week)}
                onToggle={() => archive.toggleCard(weekTitle(week))}
                onSendReminder={onSendReminder}
                onEditPurchase={onEditPurchase}
              />
            ))
          )}
        </div>
        <ArchiveSummary weeks={archive.weeks} label={yearLabel(archive.shownYear)} />
      </div>
    </div>
  );
}
