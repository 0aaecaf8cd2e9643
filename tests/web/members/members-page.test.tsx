// The members screen's own logic: the pinned own member, filters, and search answers that
// arrive out of order.
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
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
  });

  it('pins the own member first and marks it; "active" keeps buyers, "debt" keeps all', async () => {
    const buyer = member('אבי', 'אברהם', { purchase_count: 2 });
    const own = member('משה', 'כהן', { email: 'gabbai@example.org' });
    data.all.mockResolvedValue([buyer, own]);
    render(<MembersPage currentUser={{ id: 1, email: 'gabbai@example.org', contact_name: 'משה כהן' }} />);
    await screen.findByText('2 מתפללים רשומים');
    expect(cardNames()).toEqual(['משה כהן', 'אבי אברהם']);
    expect(document.querySelector('.gabbai-card .record-name')?.textContent).toBe('משה כהן');
    fireEvent.click(screen.getByRole('button', { name: 'פעילים' }));
    expect(cardNames()).toEqual(['אבי אברהם']);
    expect(screen.getByText('2 מתפללים רשומים')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'בחוב' }));
    expect(cardNames()).toEqual(['משה כהן', 'אבי אברהם']);
  });

  it('a long list ends with every card mounted, in order, the own member first', async () => {
    const others = Array.from({ length: 300 }, (_, i) => member(`שם${i}`, `משפחה${i}`));
    const own = member('משה', 'כהן', { email: 'gabbai@example.org' });
    data.all.mockResolvedValue([...others.slice(0, 150), own, ...others.slice(150)]);
    render(<MembersPage currentUser={{ id: 1, email: 'gabbai@example.org', contact_name: 'משה כהן' }} />);
    await vi.waitFor(() => expect(cardNames()).toHaveLength(301), { timeout: 10_000 });
    expect(cardNames()).toEqual(['משה כהן', ...others.map((m) => `${m.first_name} ${m.last_name}`)]);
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
