import { useEffect, useMemo, useState } from 'react';
import type { Week } from '../data/types';
import { entryMarks, nextEntryIndex } from './calendar-marks';
import type { CalendarEvent } from './calendar-types';
import { CalendarEntry } from './CalendarEntry';
import { CalendarYearHeader } from './CalendarYearHeader';
import { buildYearEvents, currentHebrewYear } from './hebrew-year';

export interface HebrewCalendarSidebarProps {
  isOpen: boolean;
  onClose: () => void;
  onEventSelect?: (event: CalendarEvent) => void;
  selectedWeek?: Week | null;
}

const SCROLL_DELAY_MS = 100;

// The side panel from which the working week is chosen. It lives as long as the frame and
// keeps its year and list while closed, so it reopens where it was left.
export function HebrewCalendarSidebar({ isOpen, onClose, onEventSelect, selectedWeek }: HebrewCalendarSidebarProps) {
  const [shownYear, setShownYear] = useState(currentHebrewYear);
  // The panel's content is made at its first opening, so the frame's start does not wait for
  // it; the list is built synchronously then (a few milliseconds) and rebuilt when the year
  // changes.
  const [wasOpened, setWasOpened] = useState(isOpen);
  if (isOpen && !wasOpened) setWasOpened(true);
  const entries = useMemo(() => (wasOpened ? buildYearEvents(shownYear) : null), [wasOpened, shownYear]);

  useEffect(() => {
    if (!isOpen || !entries || entries.length === 0) return;
    const scroll = setTimeout(() => {
      document.getElementById('current-event')?.scrollIntoView({ behavior: 'smooth', block: 'center' });
    }, SCROLL_DELAY_MS);
    return () => clearTimeout(scroll);
  }, [isOpen, entries]);

  const today = new Date();
  const nextIndex = entries ? nextEntryIndex(entries, today) : -1;

  return (
    <>
      {isOpen && <div className="calendar-sidebar-backdrop" onClick={onClose} />}
      <aside className={`calendar-sidebar${isOpen ? ' calendar-sidebar--open' : ''}`} aria-hidden={!isOpen}>
        {wasOpened && <CalendarYearHeader shownYear={shownYear} onYearChange={setShownYear} onClose={onClose} />}
        <div className="calendar-sidebar__list">
          {entries === null ? (
            <div className="calendar-sidebar__loading">טוען...</div>
          ) : (
            entries.map((entry, index) => (
              <CalendarEntry
                key={`${entry.date.getTime()}-${index}`}
                entry={entry}
                marks={entryMarks(entries, index, nextIndex, today, selectedWeek)}
                onSelect={onEventSelect}
              />
            ))
          )}
        </div>
        <div className="calendar-sidebar__footer">
          <span>📖 פרשה</span>
          <span>✨ חג</span>
          <span>🌙 ר"ח</span>
        </div>
      </aside>
    </>
  );
}
