import { useState } from 'react';
import { currentHebrewYear, hebrewYearLetters, parseTypedYear } from './hebrew-year';

export interface CalendarYearHeaderProps {
  shownYear: number;
  onYearChange: (year: number) => void;
  onClose: () => void;
}

// The panel's header: close button, year stepping, the year field and the way back to this year.
export function CalendarYearHeader({ shownYear, onYearChange, onClose }: CalendarYearHeaderProps) {
  const [yearText, setYearText] = useState('');
  const thisYear = currentHebrewYear();

  const goToTypedYear = () => {
    const year = parseTypedYear(yearText);
    if (year === null) return;
    onYearChange(year);
    setYearText('');
  };

  return (
    <div className="calendar-sidebar__header">
      <button type="button" className="calendar-sidebar__close" onClick={onClose} aria-label="סגור">
        ×
      </button>
      <div className="calendar-sidebar__year-row">
        <button type="button" className="calendar-sidebar__arrow" onClick={() => onYearChange(shownYear - 1)}>
          →
        </button>
        <div className="calendar-sidebar__year">
          <div className="calendar-sidebar__year-letters">{hebrewYearLetters(shownYear)}</div>
          <div className="calendar-sidebar__year-number">{shownYear}</div>
        </div>
        <button type="button" className="calendar-sidebar__arrow" onClick={() => onYearChange(shownYear + 1)}>
          ←
        </button>
      </div>
      <div className="calendar-sidebar__jump">
        <input
          type="number"
          className="calendar-sidebar__year-input"
          placeholder="הזן שנה עברית..."
          value={yearText}
          onChange={(e) => setYearText(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') goToTypedYear();
          }}
        />
        <button type="button" className="calendar-sidebar__go" onClick={goToTypedYear}>
          עבור
        </button>
      </div>
      {shownYear !== thisYear && (
        <button type="button" className="calendar-sidebar__this-year" onClick={() => onYearChange(thisYear)}>
          חזור לשנה הנוכחית
        </button>
      )}
    </div>
  );
}
