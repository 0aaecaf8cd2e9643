// What the dashboard derives from the week's buyers and the signed-in user.
import { describe, expect, it } from 'vitest';
import type { AccountUser } from '../../../web/account/types';
import type { MemberWithPurchases } from '../../../web/data/types';
import { formatShekels } from '../../../web/widgets/format-shekels';
import { collectedPercent } from '../../../web/widgets/ProgressWidget';
import { userInitialsOf, userNameOf, weekFigures } from '../../../web/dashboard/week-figures';

const buyer = (id: number, phone: string, purchases: [string, number | null, string][]) =>
  ({
    id, first_name: `F${id}`, last_name: `L${id}`, phone, email: id === 1 ? 'a@b.c' : '',
    purchases: purchases.map(([mitzva_name, bid_price, payment_status], i) => ({
      link_id: i, mitzva_id: i, mitzva_name, bid_price, payment_status,
    })),
    total_price: purchases.reduce((sum, [, price]) => sum + (price ?? 0), 0),
  }) as MemberWithPurchases;

describe('week figures', () => {
  it('sums totals and lists buyers with an unpaid purchase, with the unpaid amount only', () => {
    const figures = weekFigures([
      buyer(1, '050', [['a', 100, 'paid'], ['b', 55, 'unpaid'], ['', null, 'unpaid']]),
      buyer(2, '', [['c', 300, 'paid']]),
    ]);
    expect(figures).toMatchObject({ totalAmount: 455, paidAmount: 400, totalUnpaid: 55, totalMembers: 2, totalMitzvot: 4 });
    expect(figures.unpaidMembers).toEqual([
      { id: 1, firstName: 'F1', lastName: 'L1', amount: 55, email: 'a@b.c', phone: '050', mitzvotNames: ['b'] },
    ]);
    expect(weekFigures([])).toMatchObject({ totalAmount: 0, paidAmount: 0, unpaidMembers: [] });
  });

  it.each([
    [null, 'משתמש', '??'],
    [{ contact_name: 'משה כהן', email: 'm@x' }, 'משה כהן', 'מכ'],
    [{ contact_name: 'משה', email: 'm@x' }, 'משה', 'מש'],
    [{ contact_name: 'אברהם בן דוד', email: 'm@x' }, 'אברהם בן דוד', 'אב'],
    [{ contact_name: '', email: 'rabbi@x' }, 'rabbi@x', 'ra'],
  ])('user %o is named %s with initials %s', (user, name, initials) => {
    expect(userNameOf(user as AccountUser | null)).toBe(name);
    expect(userInitialsOf(user as AccountUser | null)).toBe(initials);
  });

  it('formats shekels and rounds the collected share half up', () => {
    expect([formatShekels(1234.5), formatShekels(0), formatShekels(1000)]).toEqual(['₪1,234.5', '₪0', '₪1,000']);
    expect([collectedPercent(1000, 455), collectedPercent(0, 0), collectedPercent(50, 50)]).toEqual([46, 0, 100]);
  });
});
