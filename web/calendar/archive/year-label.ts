// The name of a calendar year in the archive's year list. A calendar year v holds most of the
// Hebrew year v + 3760 (January to its end in the autumn), so the label names that year, and the
// option shows the calendar years that Hebrew year runs across.
import { hebrewYearLetters } from '../hebrew-year';

/** 2026 -> תשפ"ו (with an ASCII double quote, as the office writes it). */
export function yearLabel(calendarYear: number): string {
  return hebrewYearLetters(calendarYear + 3760).replace('״', '"').replace('׳', "'");
}

/** 2026 -> תשפ"ו (2025-2026) */
export function yearOptionText(calendarYear: number): string {
  return `${yearLabel(calendarYear)} (${calendarYear - 1}-${calendarYear})`;
}
