// The week's parasha from the calendar web API.
import { buildSettings } from '../config/build-settings';
import type { EventInfo, ParashaRecord } from './types';
import { toDateText } from './week-dates';

export const EVENT_LOOKUP_TIMEOUT_MS = 5000;

interface CalendarItem {
  title?: { en?: unknown };
  displayValue?: { he?: unknown; en?: unknown };
  ref?: unknown;
}

function parashaOf(body: unknown): ParashaRecord | undefined {
  const items = (body as { calendar_items?: unknown } | null)?.calendar_items;
  if (!Array.isArray(items)) return undefined;
  const item = (items as CalendarItem[]).find((i) => i?.title?.en === 'Parashat Hashavua');
  if (!item) return undefined;
  return {
    nameHe: item.displayValue?.he as string,
    nameEn: item.displayValue?.en as string,
    ref: item.ref as string,
  };
}

/**
 * What the calendar says about `date`'s day, or null on any failure. The time limit covers the
 * whole exchange, the body included, so a service that stalls mid-answer cannot hang the caller.
 */
export async function fetchEventInfo(
  date: Date,
  timeoutMs: number = EVENT_LOOKUP_TIMEOUT_MS,
): Promise<EventInfo | null> {
  let dateText: string;
  try {
    dateText = toDateText(date);
  } catch (error) {
    console.error('Error fetching event info:', error);
    return null;
  }
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    const url = `${buildSettings.calendarApiBase}/api/calendars?date=${encodeURIComponent(dateText)}`;
    const response = await fetch(url, { signal: controller.signal });
    if (!response.ok) return null;
    const body: unknown = await response.json();
    const parasha = parashaOf(body);
    return parasha ? { parasha } : {};
  } catch (error) {
    if (controller.signal.aborted) {
      console.log('Sefaria API request timed out');
    } else {
      console.error('Error fetching from Sefaria:', error);
    }
    return null;
  } finally {
    clearTimeout(timer);
  }
}

/** The parasha of `date`'s week, or null when there is none or the lookup failed. */
export async function fetchParasha(date: Date): Promise<ParashaRecord | null> {
  const info = await fetchEventInfo(date);
  return info?.parasha ?? null;
}
