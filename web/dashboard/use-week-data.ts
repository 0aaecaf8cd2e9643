// The selected week's counts, mitzva rows and buyers, loaded through the data layer.
import { useCallback, useMemo, useState } from 'react';
import { getMembersWithPurchases, getTicketsWithPurchasers, getWeekStats } from '../data';
import type { MemberWithPurchases, TicketWithPurchaser, Week, WeekStats } from '../data/types';
import { latestAnswer } from './latest-answer';

export function useWeekData(week: Week | null) {
  const [stats, setStats] = useState<WeekStats | null>(null);
  const [tickets, setTickets] = useState<TicketWithPurchaser[]>([]);
  const [buyers, setBuyers] = useState<MemberWithPurchases[]>([]);
  const [loading, setLoading] = useState(true);

  const slots = useMemo(
    () => ({
      stats: latestAnswer(setStats),
      tickets: latestAnswer(setTickets),
      buyers: latestAnswer(setBuyers),
    }),
    [],
  );

  /** The three queries one after the other, each stored as it answers; a failure skips the rest. */
  const loadWeekData = useCallback(async () => {
    try {
      if (week) {
        const { week_number: weekNumber, year } = week;
        await slots.stats(() => getWeekStats(weekNumber, year));
        await slots.tickets(() => getTicketsWithPurchasers(weekNumber, year));
        await slots.buyers(() => getMembersWithPurchases(weekNumber, year));
      }
    } catch (error) {
      console.error('Error loading stats:', error);
    } finally {
      setLoading(false);
    }
  }, [slots, week]);

  /** The buyers alone (after a price or payment change). Rejects with the query's failure. */
  const reloadBuyers = useCallback(async () => {
    if (!week) return;
    await slots.buyers(() => getMembersWithPurchases(week.week_number, week.year));
  }, [slots, week]);

  /** The counts alone (after members or mitzvot were added or removed). Rejects with the query's failure. */
  const reloadStats = useCallback(async () => {
    if (!week) return;
    await slots.stats(() => getWeekStats(week.week_number, week.year));
  }, [slots, week]);

  return { stats, tickets, buyers, loading, loadWeekData, reloadBuyers, reloadStats };
}
