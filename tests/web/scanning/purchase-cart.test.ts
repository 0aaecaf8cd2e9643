// The cart's routing of card texts and its purchase writes, through the real SQL plugin.
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sqlStdioMissing } from '../support/sql-host';
import { startCartHost, WEEK, YEAR } from './cart-host';

type Started = Awaited<ReturnType<typeof startCartHost>>;

describe.skipIf(sqlStdioMissing)('purchase cart', () => {
  let env: Started;

  beforeEach(async () => {
    env = await startCartHost();
  });
  afterEach(() => env.host.stop());

  async function renderCart(overrides: Record<string, unknown> = {}) {
    const members = await env.data.getMembers();
    const mitzvot = await env.data.getTicketsWithPurchasers(WEEK, YEAR);
    const props = {
      isOpen: true,
      members,
      mitzvot,
      weekNumber: WEEK,
      year: YEAR,
      onSave: vi.fn(async () => undefined),
      onPriceChange: vi.fn(),
      ...overrides,
    };
    const rendered = renderHook((p) => env.usePurchaseCart(p), { initialProps: props });
    return { ...rendered, props };
  }

  it('routes each card text and records purchases of the week', async () => {
    const { result } = await renderCart();
    const steps: [string, string, number[]][] = [
      // card text, status text, mitzva ids in the cart afterwards
      ['MTZ-1', 'error:יש לסרוק מתפלל קודם', []],
      ['MBR-9', 'error:מתפלל לא נמצא', []],
      ['MTZ-9', 'error:מצווה לא נמצאה', []],
      ['1', 'error:לא נמצא קוד זה', []],
      ['mbr-1', 'error:לא נמצא קוד זה', []],
      ['MBR-1', 'success:נמצא: Avi Cohen', []],
      ['MTZ-1', 'success:נוסף: Shlishi', [1]],
      ['MTZ-1', 'error:מצווה זו כבר בסל', [1]],
      ['MTZ-4', 'success:נוסף: Petichah', [1, 4]],
      // A bare code that is both a member's and a mitzva's chooses the member.
      ['7', 'success:נמצא: Noa Zur', []],
      ['MTZ-1', 'error:מצווה זו כבר נרכשה ע"י Avi Cohen', []],
      ['MTZ-2', 'success:נוסף: Maftir', [2]],
    ];
    for (const [index, [text, status, cart]] of steps.entries()) {
      await act(() => result.current.handleScannedCode(text));
      const { success, error } = result.current.status;
      expect(success ? `success:${success}` : `error:${error}`, text).toBe(status);
      expect(result.current.cart.map((item) => item.mitzva.id), text).toEqual(cart);
      expect(result.current.resetCounter, 'every handled card replaces the scanner').toBe(index + 1);
    }
    expect(await env.links()).toEqual([
      { member_id: 1, ticket_id: 1, week_number: WEEK, year: YEAR, bid_price: 18 },
      { member_id: 1, ticket_id: 4, week_number: WEEK, year: YEAR, bid_price: 0 },
      { member_id: 7, ticket_id: 2, week_number: WEEK, year: YEAR, bid_price: 36 },
    ]);
  });

  it('refuses a mitzva another member bought after the dialog opened, and frees a removed one', async () => {
    const { result, props } = await renderCart();
    // Written by another path after the lists were read: only a fresh read knows it.
    await env.host.exec(`INSERT INTO links (member_id, ticket_id, week_number, year, bid_price) VALUES (2, 2, ${WEEK}, ${YEAR}, 50)`);
    await act(() => result.current.handleScannedCode('MBR-1'));
    await act(() => result.current.handleScannedCode('MTZ-2'));
    expect(result.current.status.error).toBe('מצווה זו כבר נרכשה ע"י Dan Levi');
    // The chips were offered from the list as it was read; the write is refused all the same.
    await act(() => result.current.quickAddMitzva(props.mitzvot.find((mitzva) => mitzva.id === 2)!));
    expect(result.current.cart).toEqual([]);
    expect(result.current.available.map((m) => m.id)).not.toContain(2);

    await act(() => result.current.handleScannedCode('MTZ-1'));
    await act(() => result.current.handleScannedCode('7'));
    await act(() => result.current.handleScannedCode('MTZ-1'));
    expect(result.current.status.error).toBe('מצווה זו כבר נרכשה ע"י Avi Cohen');
    await act(() => result.current.handleScannedCode('MBR-1'));
    await act(() => result.current.removeFromCart(1));
    await act(() => result.current.handleScannedCode('7'));
    await act(() => result.current.handleScannedCode('MTZ-1'));
    expect(result.current.status.success).toBe('נוסף: Shlishi');
    expect((await env.links()).map((link) => [link.member_id, link.ticket_id])).toEqual([[2, 2], [7, 1]]);
  });

  it('shows a stored price of 0 as 0 and a missing one as the list price', async () => {
    await env.host.exec(
      `INSERT INTO links (member_id, ticket_id, week_number, year, bid_price) VALUES
         (1, 1, ${WEEK}, ${YEAR}, 0), (1, 2, ${WEEK}, ${YEAR}, NULL), (1, 3, ${WEEK}, ${YEAR}, 25)`,
    );
    const { result } = await renderCart();
    await act(() => result.current.handleScannedCode('MBR-1'));
    const prices = Object.fromEntries(result.current.cart.map((item) => [item.mitzva.name, item.price]));
    expect(prices).toEqual({ Shlishi: 0, Maftir: 36, Levi: 25 });
  });

  it('stores a price typed just before finishing and just before the dialog closes', async () => {
    const onSave = vi.fn(async () => undefined);
    const { result, unmount, props } = await renderCart({ onSave });
    await act(() => result.current.handleScannedCode('MBR-1'));
    await act(() => result.current.handleScannedCode('MTZ-1'));
    await act(() => result.current.handleScannedCode('MTZ-2'));
    await act(() => result.current.handleScannedCode('MTZ-4'));
    const price = async (ticket: number) =>
      (await env.host.select<{ bid_price: number }>('SELECT bid_price FROM links WHERE ticket_id = $1', [ticket]))[0]?.bid_price;

    act(() => {
      result.current.updatePrice(1, 5);
      result.current.updatePrice(1, 50);
      result.current.updatePrice(1, 500);
    });
    await waitFor(async () => expect(await price(1)).toBe(500));
    expect(props.onPriceChange).toHaveBeenCalledTimes(1);

    act(() => result.current.updatePrice(2, 99));
    await act(() => result.current.finish(false));
    expect(await price(2)).toBe(99);
    expect(onSave).toHaveBeenCalledWith(1, expect.any(Array), false);
    expect(result.current.member).toBeNull();

    await act(() => result.current.handleScannedCode('MBR-1'));
    act(() => result.current.updatePrice(4, 0));
    act(() => result.current.updatePrice(1, 7));
    unmount();
    await waitFor(async () => expect([await price(4), await price(1)]).toEqual([0, 7]));
  });

  it('a card answered after the operator moved on to another member leaves that member\'s cart alone', async () => {
    const { result, props } = await renderCart();
    await act(() => result.current.handleScannedCode('MBR-1'));
    await act(async () => {
      const late = result.current.handleScannedCode('MTZ-1');
      result.current.selectMember(props.members.find((member) => member.id === 2)!);
      await late;
    });
    await waitFor(() => expect(result.current.member?.id).toBe(2));
    expect(result.current.cart).toEqual([]);
    expect(await env.links()).toEqual([]);
  });

  it('keeps member and cart when onSave fails', async () => {
    const onSave = vi.fn(async () => {
      throw new Error('שגיאה בשליחת המייל');
    });
    const { result } = await renderCart({ onSave });
    await act(() => result.current.handleScannedCode('MBR-1'));
    await act(() => result.current.handleScannedCode('MTZ-1'));
    await expect(act(() => result.current.finish(true, 'hello', 'subject'))).rejects.toThrow('שגיאה בשליחת המייל');
    expect(result.current.member?.id).toBe(1);
    expect(result.current.cart).toHaveLength(1);
  });
});
