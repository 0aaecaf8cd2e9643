// The members screen's own logic: the pinned own member, filters and figures, only the cards in
// view mounted, a search box that stays while answers load, and search answers that arrive out
// of order.
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MemberWithPurchaseCount } from '../../../web/data/types';
import { initTranslations } from '../../../web/frame/i18n';
import { MembersPage } from '../../../web/members/MembersPage';
import { findOwnMember } from '../../../web/members/own-member';

const data = vi.hoisted(() => ({
  all: vi.fn<() => Promise<MemberWithPurchaseCount[]>>(),
  search: vi.fn<(text: string) => Promise<MemberWithPurchaseCount[]>>(),
}));
vi.mock('../../../web/data/members', () => ({
  getMembersWithPurchaseCount: data.all,
  searchMembers: data.search,
}));

// The label dialog has tests of its own; here it only has to stay out of the way.
vi.mock('../../../web/printing/SingleLabelDialog', () => ({ SingleLabelDialog: () => null }));

initTranslations();

let nextId = 1;
function member(first: string, last: string, extra: Partial<MemberWithPurchaseCount> = {}): MemberWithPurchaseCount {
  const id = nextId++;
  return {
    id,
    code: String(id),
    first_name: first,
    last_name: last,
    phone: null,
    email: null,
    notes: null,
    notification_preferences: null,
    created_at: '',
    updated_at: '',
    purchase_count: 0,
    purchase_total: 0,
    debt_total: 0,
    ...extra,
  };
}

const cardNames = () =>
  Array.from(document.querySelectorAll('.member-card .record-name'), (el) => el.textContent);

// jsdom lays nothing out: the screen's scroll box is given a window's height and each row of
// cards a card's height, so the list mounts what a real window would show.
const VIEW_HEIGHT = 800;
const ROW_HEIGHT = 260;
const laidOut = ['clientHeight', 'offsetHeight'] as const;
const ownHeights = laidOut.map((name) => Object.getOwnPropertyDescriptor(HTMLElement.prototype, name));
function layOut() {
  const heightOf = (element: HTMLElement) =>
    element.classList.contains('records-page') ? VIEW_HEIGHT : element.classList.contains('records-row') ? ROW_HEIGHT : 0;
  for (const name of laidOut) {
    Object.defineProperty(HTMLElement.prototype, name, {
      configurable: true,
      get(this: HTMLElement) {
        return heightOf(this);
      },
    });
  }
}
function undoLayOut() {
  laidOut.forEach((name, i) => {
    const own = ownHeights[i];
    if (own) Object.defineProperty(HTMLElement.prototype, name, own);
    else delete (HTMLElement.prototype as unknown as Record<string, unknown>)[name];
  });
}

describe('own member', () => {
  const moshe = member('Moshe', 'Cohen', { email: 'other@example.org' });
  const moshe2 = member('moshe', 'COHEN', { email: 'gabbai@example.org' });
  const byMail = member('Dan', 'Levi', { email: 'gabbai@example.org' });
  const reversed = member('Cohen', 'Moshe');
  const blankEnd = member('Moshe ', 'Cohen');

  it.each<[string, MemberWithPurchaseCount[], { contact_name?: string; email: string } | null, unknown]>([
    ['no user', [moshe], null, null],
    ['name and mail before name alone', [moshe, moshe2], { contact_name: ' Moshe Cohen ', email: 'GABBAI@example.org' }, moshe2],
    ['name alone, first in list order', [moshe, moshe2], { contact_name: 'moshe cohen', email: 'x@example.org' }, moshe],
    ['name before mail', [byMail, moshe], { contact_name: 'Moshe Cohen', email: 'gabbai@example.org' }, moshe],
    ['mail alone', [byMail, reversed], { contact_name: 'Moshe Cohen', email: 'gabbai@example.org' }, byMail],
    ['first and last name swapped, or a blank inside, do not match', [reversed, blankEnd], { contact_name: 'Moshe Cohen', email: '' }, null],
  ])('%s', (_, list, user, expected) => {
    expect(findOwnMember(list, user)).toBe(expected);
  });
});

describe('members screen', { timeout: 30_000 }, () => {
  beforeEach(() => {
    data.all.mockReset();
    data.search.mockReset();
    layOut();
  });
  afterEach(undoLayOut);

  it('pins the own member first and marks it; "active" keeps buyers, "debt" those who owe', async () => {
    const buyer = member('אבי', 'אברהם', { purchase_count: 2, purchase_total: 430, debt_total: 0 });
    const owes = member('דוד', 'אלון', { purchase_count: 3, purchase_total: 1250, debt_total: 430 });
    const own = member('משה', 'כהן', { email: 'gabbai@example.org' });
    data.all.mockResolvedValue([buyer, owes, own]);
    render(<MembersPage currentUser={{ id: 1, email: 'gabbai@example.org', contact_name: 'משה כהן' }} />);
    await screen.findByText('3 מתפללים רשומים');
    expect(cardNames()).toEqual(['משה כהן', 'אבי אברהם', 'דוד אלון']);
    expect(document.querySelector('.gabbai-card .record-name')?.textContent).toBe('משה כהן');
    const figures = Array.from(document.querySelectorAll('.member-card')[2].querySelectorAll('.member-stat strong'), (el) =>
      el.textContent!.replace(/[^\d,₪]/g, ''),
    );
    expect(figures).toEqual(['3', '1,250₪', '430₪']);

    fireEvent.click(screen.getByRole('button', { name: 'פעילים' }));
    expect(cardNames()).toEqual(['אבי אברהם', 'דוד אלון']);
    expect(screen.getByText('3 מתפללים רשומים')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'בחוב' }));
    expect(cardNames()).toEqual(['דוד אלון']);
  });

  it('a long list mounts only the cards in view, the own member first, and any place on scrolling', async () => {
    const others = Array.from({ length: 3000 }, (_, i) => member(`שם${i}`, `משפחה${i}`));
    const own = member('משה', 'כהן', { email: 'gabbai@example.org' });
    data.all.mockResolvedValue([...others.slice(0, 1500), own, ...others.slice(1500)]);
    render(<MembersPage currentUser={{ id: 1, email: 'gabbai@example.org', contact_name: 'משה כהן' }} />);
    await screen.findByText('3001 מתפללים רשומים');
    const first = cardNames();
    expect(first[0]).toBe('משה כהן');
    expect(first.slice(1, 3)).toEqual(['שם0 משפחה0', 'שם1 משפחה1']);
    expect(first.length).toBeLessThan(20);

    const page = document.querySelector<HTMLElement>('.members-page')!;
    page.scrollTop = 2000 * (ROW_HEIGHT + 20);
    await act(async () => fireEvent.scroll(page));
    const there = cardNames();
    expect(there).toContain('שם1999 משפחה1999');
    expect(there.length).toBeLessThan(20);
    expect(document.querySelector('.member-card .record-name')?.textContent).not.toBe('משה כהן');
  });

  it('keeps the search box, its focus and its text while a search loads, and says so in the list', async () => {
    data.all.mockResolvedValue([]);
    data.search.mockImplementation(() => new Promise(() => {}));
    render(<MembersPage currentUser={null} />);
    const box = await screen.findByPlaceholderText<HTMLInputElement>('חיפוש לפי שם, טלפון או קוד...');
    box.focus();
    for (const text of ['א', 'אי', 'אין']) fireEvent.change(box, { target: { value: text } });
    expect(screen.getByPlaceholderText('חיפוש לפי שם, טלפון או קוד...')).toBe(box);
    expect(document.activeElement).toBe(box);
    expect(box.value).toBe('אין');
    expect(document.querySelector('.records-header')).not.toBeNull();
    expect(document.querySelector('.records-loading')?.textContent).toBe('Loading...');
  });

  it('a late answer to an older search does not replace the newer list', async () => {
    data.all.mockResolvedValue([member('אבי', 'אברהם')]);
    const answers = new Map<string, (rows: MemberWithPurchaseCount[]) => void>();
    data.search.mockImplementation((text) => new Promise((resolve) => answers.set(text, resolve)));
    render(<MembersPage currentUser={null} />);
    const box = await screen.findByPlaceholderText('חיפוש לפי שם, טלפון או קוד...');
    fireEvent.change(box, { target: { value: 'ל' } });
    fireEvent.change(box, { target: { value: 'לו' } });
    await act(async () => answers.get('לו')!([member('שרה', 'לוי')]));
    await act(async () => answers.get('ל')!([member('שרה', 'לוי'), member('דוד', 'אלון')]));
    expect(cardNames()).toEqual(['שרה לוי']);
  });

  it('the delete confirmation covers one card at a time', async () => {
    data.all.mockResolvedValue([member('אבי', 'אברהם'), member('דוד', 'אלון')]);
    render(<MembersPage currentUser={null} />);
    await screen.findByText('2 מתפללים רשומים');
    const cards = document.querySelectorAll<HTMLElement>('.member-card');
    fireEvent.click(within(cards[0]).getByRole('button', { name: 'מחק' }));
    fireEvent.click(within(cards[1]).getByRole('button', { name: 'מחק' }));
    expect(document.querySelectorAll('.delete-confirm')).toHaveLength(1);
    expect(cards[1].querySelector('.delete-confirm')).not.toBeNull();
  });
});
