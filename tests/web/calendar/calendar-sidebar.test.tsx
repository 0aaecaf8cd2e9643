// The calendar sidebar on a fixed day: Shabbat 14 March 2026 (Vayakhel-Pekudei, Hebrew year 5786).
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HebrewCalendarSidebar } from '../../../web/calendar/HebrewCalendarSidebar';
import type { Week } from '../../../web/data/types';

const week = (week_number: number, year: number) => ({ week_number, year }) as Week;
const yearNumber = () => document.querySelector('.calendar-sidebar__year-number')?.textContent;
const entries = () => [...document.querySelectorAll('.calendar-entry')];

describe('Hebrew calendar sidebar', () => {
  const scrolled = vi.fn();
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 2, 14, 10, 0));
    Element.prototype.scrollIntoView = function (options) {
      scrolled(this, options);
    };
  });
  afterEach(() => {
    vi.useRealTimers();
    scrolled.mockReset();
  });

  it("marks today's, past and selected-week entries, scrolls to today's and hands a click over", async () => {
    const onEventSelect = vi.fn();
    render(<HebrewCalendarSidebar isOpen onClose={vi.fn()} onEventSelect={onEventSelect} selectedWeek={week(11, 2026)} />);
    expect(yearNumber()).toBe('5786');
    expect(document.querySelector('.calendar-sidebar__year-letters')?.textContent).toBe('תשפ״ו');
    expect(screen.queryByText('חזור לשנה הנוכחית')).toBeNull();

    const current = document.getElementById('current-event')!;
    expect(current.textContent).toContain('פָּרָשַׁת וַיַּקְהֵל־פְקוּדֵי');
    expect(current.textContent).toContain('כ״ה אדר תשפ״ו');
    for (const mark of ['today', 'next', 'selected']) expect(current.classList).toContain(`calendar-entry--${mark}`);
    expect(screen.getByText('היום')).toBeTruthy();
    expect(screen.queryByText('הבא')).toBeNull();

    const list = entries();
    const index = list.indexOf(current);
    expect(list.slice(0, index).every((e) => e.classList.contains('calendar-entry--past'))).toBe(true);
    expect(list.slice(index + 1).some((e) => e.classList.contains('calendar-entry--past'))).toBe(false);
    // Only the Shabbat itself lies in week 11 of 2026 (Rosh Chodesh Nisan is on Thursday of week 12).
    expect(document.querySelectorAll('.calendar-entry--selected')).toHaveLength(1);

    expect(scrolled).not.toHaveBeenCalled();
    await waitFor(() => expect(scrolled).toHaveBeenCalledWith(current, { behavior: 'smooth', block: 'center' }));

    fireEvent.click(current);
    expect(onEventSelect).toHaveBeenCalledTimes(1);
    expect(onEventSelect.mock.calls[0][0]).toMatchObject({
      type: 'parasha',
      isShabbat: true,
      weekNumber: 11,
      date: new Date(2026, 2, 14),
    });
  });

  it('steps to a past year (nothing next or past) and a future one (its first entry next)', async () => {
    render(<HebrewCalendarSidebar isOpen onClose={vi.fn()} selectedWeek={week(11, 2026)} />);
    fireEvent.click(screen.getByText('→'));
    expect(yearNumber()).toBe('5785');
    expect(document.getElementById('current-event')).toBeNull();
    expect(document.querySelectorAll('.calendar-entry--past, .calendar-entry__badge')).toHaveLength(0);

    fireEvent.click(screen.getByText('חזור לשנה הנוכחית'));
    expect(yearNumber()).toBe('5786');
    fireEvent.click(screen.getByText('←'));
    expect(yearNumber()).toBe('5787');
    expect(entries()[0].id).toBe('current-event');
    expect(entries()[0].textContent).toContain('הבא');
    scrolled.mockReset();
    await waitFor(() => expect(scrolled).toHaveBeenCalledWith(entries()[0], expect.anything()));
  });

  it('goes to a typed year from 5700 to 6000 and ignores any other text', () => {
    render(<HebrewCalendarSidebar isOpen onClose={vi.fn()} />);
    const field = screen.getByPlaceholderText('הזן שנה עברית...') as HTMLInputElement;
    for (const text of ['5699', '6001']) {
      fireEvent.change(field, { target: { value: text } });
      fireEvent.keyDown(field, { key: 'Enter' });
      expect(yearNumber()).toBe('5786');
      expect(field.value).toBe(text);
    }
    fireEvent.change(field, { target: { value: '5785.9' } });
    fireEvent.click(screen.getByText('עבור'));
    expect(yearNumber()).toBe('5785');
    expect(field.value).toBe('');
    fireEvent.change(field, { target: { value: '5790' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(yearNumber()).toBe('5790');
  });

  it('builds its list at the first opening, asks to close, and keeps its year while closed', () => {
    const onClose = vi.fn();
    const { rerender } = render(<HebrewCalendarSidebar isOpen={false} onClose={onClose} />);
    expect(screen.getByText('טוען...')).toBeTruthy();
    expect(entries()).toHaveLength(0);
    rerender(<HebrewCalendarSidebar isOpen onClose={onClose} />);
    expect(screen.queryByText('טוען...')).toBeNull();
    expect(entries().length).toBeGreaterThan(70);
    fireEvent.click(document.querySelector('.calendar-sidebar-backdrop')!);
    fireEvent.click(screen.getByText('×'));
    expect(onClose).toHaveBeenCalledTimes(2);
    fireEvent.click(screen.getByText('←'));
    rerender(<HebrewCalendarSidebar isOpen={false} onClose={onClose} />);
    expect(document.querySelector('.calendar-sidebar-backdrop')).toBeNull();
    expect(document.querySelector('.calendar-sidebar')?.classList).not.toContain('calendar-sidebar--open');
    rerender(<HebrewCalendarSidebar isOpen onClose={onClose} />);
    expect(yearNumber()).toBe('5787');
  });
});
