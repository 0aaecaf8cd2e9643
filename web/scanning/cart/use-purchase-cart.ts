// The purchase cart: the chosen member, the cart, the status line and the operations that turn
// cards and manual choices into purchases of the selected week.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { getMemberTicketsWithLinks } from '../../data/reports';
import type { Member, TicketWithPurchaser } from '../../data/types';
import { addLinkIfFreeSync, deleteLinkSync, updateLinkBidPriceSync } from '../../sync/purchases-sync';
import { routeCode } from './code-routing';
import { itemFromPurchase } from './cart-items';
import { memberFullName } from './manual-lookup';
import { PendingPriceSaves } from './price-saves';
import type { CartItem, SaveHandler, StatusKind, StatusLine } from './types';
import {
  holderName,
  otherHolder,
  salesOf,
  soldToAnotherText,
  withoutSale,
  withSale,
  type Sale,
  type WeekSales,
} from './week-sales';

export const STATUS_CLEAR_MS = 3000;

export interface PurchaseCartOptions {
  isOpen: boolean;
  members: Member[];
  mitzvot: TicketWithPurchaser[];
  weekNumber: number;
  year: number;
  initialMember?: Member | null;
  initialCart?: CartItem[] | null;
  onSave: SaveHandler;
  onPriceChange: () => void;
}

type AddSource = 'scan' | 'manual' | 'quick';

const NO_STATUS: StatusLine = { success: '', error: '' };

export function usePurchaseCart(options: PurchaseCartOptions) {
  const { isOpen, mitzvot, weekNumber, year } = options;
  const [member, setMemberState] = useState<Member | null>(null);
  const [cart, setCartState] = useState<CartItem[]>([]);
  const [status, setStatusState] = useState<StatusLine>(NO_STATUS);
  const [resetCounter, setResetCounter] = useState(0);
  const [sales, setSalesState] = useState<WeekSales>(() => salesOf(mitzvot));

  // The values as they stand now, for operations that resume after a wait.
  const memberRef = useRef<Member | null>(null);
  const cartRef = useRef<CartItem[]>([]);
  const salesRef = useRef<WeekSales>(sales);
  /** Rises with every change of the chosen member; an answer for an older member changes no cart. */
  const epochRef = useRef(0);
  const statusTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const addQueue = useRef<Promise<unknown>>(Promise.resolve());
  const latest = useRef(options);
  const [priceSaves] = useState(() => new PendingPriceSaves(updateLinkBidPriceSync));
  useEffect(() => {
    latest.current = options;
  });

  const setMember = (next: Member | null) => {
    memberRef.current = next;
    epochRef.current += 1;
    setMemberState(next);
  };
  const setCart = (update: (current: CartItem[]) => CartItem[]) => {
    cartRef.current = update(cartRef.current);
    setCartState(cartRef.current);
  };
  const setSales = (next: WeekSales) => {
    salesRef.current = next;
    setSalesState(next);
  };

  const clearStatusTimer = () => {
    if (statusTimer.current) clearTimeout(statusTimer.current);
    statusTimer.current = null;
  };

  const showStatus = useCallback((kind: StatusKind, text: string) => {
    setStatusState(kind === 'success' ? { success: text, error: '' } : { success: '', error: text });
    clearStatusTimer();
    statusTimer.current = setTimeout(() => {
      statusTimer.current = null;
      setStatusState(NO_STATUS);
    }, STATUS_CLEAR_MS);
  }, []);

  /** Sets a text without the clearing timer (the camera start's own messages). */
  const setStatusText = useCallback((kind: StatusKind, text: string) => {
    setStatusState((current) => (kind === 'success' ? { ...current, success: text } : { ...current, error: text }));
  }, []);

  /** Replaces the cart by the member's stored purchases of the week; answers false when unreadable. */
  const loadMemberCart = async (chosen: Member, fallback: CartItem[]): Promise<boolean> => {
    const epoch = epochRef.current;
    try {
      const rows = await getMemberTicketsWithLinks(chosen.id, weekNumber, year);
      if (epoch === epochRef.current) setCart(() => rows.map(itemFromPurchase));
      return true;
    } catch (error) {
      console.error('Error loading cart from database:', error);
      if (epoch === epochRef.current) setCart(() => fallback);
      return false;
    }
  };

  // Each opening starts afresh; closing stores the prices still waiting and stops the timers.
  useEffect(() => {
    if (!isOpen) return;
    const { initialMember, initialCart } = latest.current;
    setMember(initialMember ?? null);
    setCart(() => initialCart ?? []);
    setStatusState(NO_STATUS);
    setResetCounter(0);
    setSales(salesOf(latest.current.mitzvot));
    if (initialMember) {
      console.log('Loading cart for member:', initialMember.id, weekNumber, year);
      void loadMemberCart(initialMember, initialCart ?? []);
    }
    return () => {
      clearStatusTimer();
      epochRef.current += 1;
      void priceSaves.flushAll();
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- runs once per opening
  }, [isOpen]);

  const chooseScannedMember = async (chosen: Member) => {
    setMember(chosen);
    await loadMemberCart(chosen, []);
    if (memberRef.current === chosen) showStatus('success', `נמצא: ${memberFullName(chosen)}`);
  };

  const selectMember = useCallback(
    (chosen: Member) => {
      setMember(chosen);
      void loadMemberCart(chosen, []);
      showStatus('success', `נבחר: ${memberFullName(chosen)}`);
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps -- reads the current state through refs
    [showStatus, weekNumber, year],
  );

  /** Checks and records one mitzva for the chosen member; answers whether it was added. */
  const addMitzva = (mitzva: TicketWithPurchaser, source: AddSource): Promise<boolean> => {
    // The card was meant for the member chosen now; once another is chosen it is dropped.
    const chosen = memberRef.current;
    const epoch = epochRef.current;
    // Additions run one after the other, so the cart check and its write are never split by another's.
    const run = async (): Promise<boolean> => {
      if (epoch !== epochRef.current) return false;
      if (!chosen) {
        if (source !== 'quick') {
          showStatus('error', source === 'scan' ? 'יש לסרוק מתפלל קודם' : 'יש לבחור מתפלל קודם');
        }
        return false;
      }
      if (cartRef.current.some((item) => item.mitzva.id === mitzva.id)) {
        showStatus('error', 'מצווה זו כבר בסל');
        return false;
      }
      const price = mitzva.price ?? 0;
      try {
        // One call decides and writes: the row goes in only while no other member holds it.
        const outcome = await addLinkIfFreeSync(chosen.id, mitzva.id, weekNumber, year, price);
        if (outcome.kind === 'held') {
          const holder: Sale = outcome.holder
            ? { purchaserId: outcome.holder.id, purchaserName: holderName(outcome.holder) }
            : { purchaserId: 0, purchaserName: null };
          if (outcome.holder) setSales(withSale(salesRef.current, mitzva.id, holder));
          if (epoch === epochRef.current) showStatus('error', soldToAnotherText(holder));
          return false;
        }
        setSales(withSale(salesRef.current, mitzva.id, { purchaserId: chosen.id, purchaserName: memberFullName(chosen) }));
        if (epoch !== epochRef.current) return false;
        setCart((items) => [...items, { mitzva, price, link_id: outcome.linkId }]);
        if (source !== 'quick') showStatus('success', `נוסף: ${mitzva.name}`);
        return true;
      } catch (error) {
        console.error('Error saving to database:', error);
        showStatus('error', 'שגיאה בשמירה למסד נתונים');
        return false;
      }
    };
    const result = addQueue.current.then(run, run);
    addQueue.current = result;
    return result;
  };

  const handleScannedCode = useCallback(
    async (text: string) => {
      const { members, mitzvot: rows } = latest.current;
      const routed = routeCode(text, members, rows);
      if (routed.kind === 'member') await chooseScannedMember(routed.member);
      else if (routed.kind === 'mitzva') await addMitzva(routed.mitzva, 'scan');
      else showStatus('error', routed.text);
      setResetCounter((count) => count + 1);
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps -- reads the current state through refs
    [showStatus, weekNumber, year],
  );

  const addSelectedMitzva = useCallback(
    (mitzva: TicketWithPurchaser) => addMitzva(mitzva, 'manual'),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- reads the current state through refs
    [weekNumber, year],
  );

  const quickAddMitzva = useCallback(
    (mitzva: TicketWithPurchaser) => addMitzva(mitzva, 'quick'),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- reads the current state through refs
    [weekNumber, year],
  );

  const removeFromCart = useCallback(
    async (mitzvaId: number) => {
      const item = cartRef.current.find((entry) => entry.mitzva.id === mitzvaId);
      if (!item) return;
      const owner = memberRef.current;
      await priceSaves.flush(mitzvaId);
      if (item.link_id) {
        try {
          await deleteLinkSync(item.link_id);
        } catch (error) {
          console.error('Error removing from database:', error);
          showStatus('error', 'שגיאה במחיקה ממסד נתונים');
          return;
        }
        if (owner) setSales(withoutSale(salesRef.current, mitzvaId, owner.id));
      }
      setCart((items) => items.filter((entry) => entry.mitzva.id !== mitzvaId));
    },
    [priceSaves, showStatus],
  );

  const clearMember = useCallback(() => {
    void priceSaves.flushAll();
    setMember(null);
    setCart(() => []);
  }, [priceSaves]);

  const updatePrice = useCallback(
    (mitzvaId: number, price: number) => {
      console.log('updatePrice called:', mitzvaId, price);
      const linkId = cartRef.current.find((item) => item.mitzva.id === mitzvaId)?.link_id ?? 0;
      setCart((items) => items.map((item) => (item.mitzva.id === mitzvaId ? { ...item, price } : item)));
      priceSaves.schedule(mitzvaId, linkId, price, () => latest.current.onPriceChange());
    },
    [priceSaves],
  );

  /**
   * Finishes the sale through the owner's `onSave`, after storing the prices still waiting.
   * On success the dialog is ready for the next buyer; a failure rejects and keeps both.
   * Answers false, calling nothing, without a member or with an empty cart.
   */
  const finish = useCallback(
    async (send: boolean, message?: string, subject?: string) => {
      const chosen = memberRef.current;
      if (!chosen || cartRef.current.length === 0) return false;
      await priceSaves.flushAll();
      const items = cartRef.current;
      if (send) await latest.current.onSave(chosen.id, items, true, message, subject);
      else await latest.current.onSave(chosen.id, items, false);
      if (memberRef.current === chosen) {
        setMember(null);
        setCart(() => []);
      }
      return true;
    },
    [priceSaves],
  );

  const raiseResetCounter = useCallback(() => setResetCounter((count) => count + 1), []);

  /** The mitzvot the quick-add chips offer: not in the cart and held by no other member. */
  const available = useMemo(() => {
    if (!member) return [];
    return mitzvot.filter(
      (mitzva) =>
        !cart.some((item) => item.mitzva.id === mitzva.id) && !otherHolder(sales, mitzva.id, member.id),
    );
  }, [member, cart, mitzvot, sales]);

  return {
    member,
    cart,
    status,
    resetCounter,
    available,
    showStatus,
    setStatusText,
    handleScannedCode,
    selectMember,
    addSelectedMitzva,
    quickAddMitzva,
    removeFromCart,
    clearMember,
    updatePrice,
    finish,
    raiseResetCounter,
  };
}

export type PurchaseCart = ReturnType<typeof usePurchaseCart>;
