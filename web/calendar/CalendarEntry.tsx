import type { EntryMarks } from './calendar-marks';
import type { CalendarEvent } from './calendar-types';

const TYPE_ICONS: Record<CalendarEvent['type'], string> = {
  parasha: '📖',
  holiday: '✨',
  roshChodesh: '🌙',
};

// One formatter for every entry: making one per call is costly.
const DAY_AND_MONTH = new Intl.DateTimeFormat('he-IL', { day: 'numeric', month: 'short' });

export interface CalendarEntryProps {
  entry: CalendarEvent;
  marks: EntryMarks;
  onSelect?: (entry: CalendarEvent) => void;
}

function lookClasses({ isToday, isNext, isPast, isSelectedWeek }: EntryMarks): string {
  return [
    isPast && 'calendar-entry--past',
    isSelectedWeek && 'calendar-entry--selected',
    isNext && 'calendar-entry--next',
    isToday && 'calendar-entry--today',
  ]
    .filter(Boolean)
    .join(' ');
}

// One portion, holiday or new month of the list. The stylesheet orders the mark classes so that
// today's look wins over the next entry's, which wins over the selected week's and the past's.
export function CalendarEntry({ entry, marks, onSelect }: CalendarEntryProps) {
  const badge = marks.isToday ? 'היום' : marks.isNext ? 'הבא' : null;
  const gregorian = DAY_AND_MONTH.format(entry.date);
  return (
    <div
      id={marks.isNext ? 'current-event' : undefined}
      className={`calendar-entry calendar-entry--${entry.type} ${lookClasses(marks)}${onSelect ? ' calendar-entry--clickable' : ''}`}
      onClick={() => onSelect?.(entry)}
    >
      <span className="calendar-entry__icon">{TYPE_ICONS[entry.type]}</span>
      <div className="calendar-entry__text">
        <div className="calendar-entry__name">{entry.name}</div>
        <div className="calendar-entry__date">
          {entry.hebrewDate} | <span dir="ltr">{gregorian}</span>
        </div>
      </div>
      <div className="calendar-entry__badges">
        {badge && <span className={`calendar-entry__badge${marks.isToday ? ' calendar-entry__badge--today' : ''}`}>{badge}</span>}
      </div>
    </div>
  );
}
