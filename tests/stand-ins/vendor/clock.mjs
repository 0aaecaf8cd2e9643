// Time texts in the forms the service answers.

/** UTC time as SQLite's CURRENT_TIMESTAMP writes it: "YYYY-MM-DD HH:MM:SS". */
export function sqliteTimestamp(date = new Date()) {
  return date.toISOString().slice(0, 19).replace('T', ' ');
}

/** ISO-8601 week number of a date given as "YYYY-MM-DD" (Monday-to-Sunday weeks). */
export function isoWeekNumber(dateText) {
  const [y, m, d] = dateText.split('-').map(Number);
  const day = new Date(Date.UTC(y, m - 1, d));
  const weekday = (day.getUTCDay() + 6) % 7; // Monday 0 .. Sunday 6
  const thursday = new Date(day.getTime() + (3 - weekday) * 86400000);
  const yearStart = Date.UTC(thursday.getUTCFullYear(), 0, 1);
  return Math.floor((thursday.getTime() - yearStart) / 86400000 / 7) + 1;
}
