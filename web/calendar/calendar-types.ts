// One entry of the Hebrew calendar.
export interface CalendarEvent {
  date: Date;
  hebrewDate: string;
  name: string;
  type: 'parasha' | 'holiday' | 'roshChodesh';
  isShabbat: boolean;
  weekNumber: number;
}
