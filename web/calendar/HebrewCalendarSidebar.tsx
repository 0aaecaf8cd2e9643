import type { Week } from '../data/types';
import type { CalendarEvent } from './calendar-types';

export interface HebrewCalendarSidebarProps {
  isOpen: boolean;
  onClose: () => void;
  onEventSelect: (event: CalendarEvent) => void;
  selectedWeek: Week | null;
}

// The side panel from which the working week is chosen. Always mounted; it slides in while open.
// The year's events are listed by the calendar screen; until then the panel holds its frame only.
export function HebrewCalendarSidebar({ isOpen, onClose }: HebrewCalendarSidebarProps) {
  return (
    <div className={`hebrew-calendar-sidebar${isOpen ? ' hebrew-calendar-sidebar--open' : ''}`} hidden={!isOpen}>
      <div className="hebrew-calendar-sidebar__backdrop" onClick={onClose} />
      <aside className="hebrew-calendar-sidebar__panel">
        <button type="button" className="hebrew-calendar-sidebar__close" onClick={onClose} aria-label="סגור">
          ✕
        </button>
      </aside>
    </div>
  );
}
