// The selected week, the calendar sidebar's open state and the dashboard's active tab.
import { useCallback, useState } from 'react';
import type { CalendarEvent } from '../calendar/calendar-types';
import type { Week } from '../data/types';
import { weekOfPickedDay } from '../data/week-dates';
import { upsertWeek } from '../data/weeks';
import type { DashboardTab } from '../frame/frame-types';

const PARASHA_PREFIX = /^(פרשת|פָּרָשַׁת) /;

/** The name a calendar pick stores: a parasha without its leading word, nothing otherwise. */
export function weekNameOfEvent(event: CalendarEvent): string | undefined {
  return event.type === 'parasha' ? event.name.replace(PARASHA_PREFIX, '') : undefined;
}

/** `onPicked` runs after a calendar pick stored its week (the dashboard remounts then). */
export function useWeekChoice(onPicked: () => void) {
  const [selectedWeek, setSelectedWeek] = useState<Week | null>(null);
  const [dashboardTab, setDashboardTab] = useState<DashboardTab>('home');
  const [showYearSidebar, setShowYearSidebar] = useState(false);

  const handleEventSelect = useCallback(
    async (event: CalendarEvent) => {
      try {
        const day = new Date(event.date.getFullYear(), event.date.getMonth(), event.date.getDate());
        const picked = weekOfPickedDay(day);
        const week = await upsertWeek(
          picked.week_number,
          picked.year,
          weekNameOfEvent(event),
          undefined,
          undefined,
          picked.shabbat_date,
        );
        setSelectedWeek(week);
        onPicked();
      } catch (error) {
        console.error('Error selecting event:', error);
      }
    },
    [onPicked],
  );

  return {
    selectedWeek,
    setSelectedWeek,
    dashboardTab,
    setDashboardTab,
    showYearSidebar,
    setShowYearSidebar,
    handleEventSelect,
  };
}
