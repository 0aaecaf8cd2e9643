// The members and mitzvot lists of the label printing screen, kept for the life of the page so a
// new visit of the screen shows them at once (and refreshes them behind).
import { useEffect, useState } from 'react';
import { getMembers } from '../data/members';
import { getTickets } from '../data/tickets';
import type { Member, Ticket } from '../data/types';

let cachedMembers: Member[] | null = null;
let cachedMitzvot: Ticket[] | null = null;

export function useLabelLists(onLoaded: () => void) {
  const [members, setMembers] = useState<Member[]>(cachedMembers ?? []);
  const [mitzvot, setMitzvot] = useState<Ticket[]>(cachedMitzvot ?? []);
  const [loading, setLoading] = useState(cachedMembers === null || cachedMitzvot === null);

  useEffect(() => {
    let live = true;
    const read = async () => {
      const [freshMembers, freshMitzvot] = await Promise.all([getMembers(), getTickets()]);
      cachedMembers = freshMembers;
      cachedMitzvot = freshMitzvot;
      if (!live) return;
      setMembers(freshMembers);
      setMitzvot(freshMitzvot);
    };
    if (cachedMembers !== null && cachedMitzvot !== null) {
      onLoaded();
      read().catch((error) => console.error('Error loading data:', error));
    } else {
      read()
        .then(() => {
          if (live) onLoaded();
        })
        .catch((error) => console.error('Error loading data:', error))
        .finally(() => {
          if (live) setLoading(false);
        });
    }
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- once per mount
  }, []);

  return { members, mitzvot, loading };
}

/** Forgets the page-wide lists (tests start each case from a fresh page). */
export function resetLabelListCache(): void {
  cachedMembers = null;
  cachedMitzvot = null;
}
