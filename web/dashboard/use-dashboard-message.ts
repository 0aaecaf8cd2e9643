// The dashboard's own banner: one message at a time, cleared 3,000 ms after it was set.
import { useCallback, useEffect, useRef, useState } from 'react';

export type DashboardMessageType = 'success' | 'error';

export interface DashboardMessage {
  type: DashboardMessageType;
  text: string;
}

export const MESSAGE_LIFETIME_MS = 3000;

export function useDashboardMessage() {
  const [message, setMessage] = useState<DashboardMessage | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  // A new message cancels the timer of the one it replaces, so each shows its full time.
  const showDashboardMessage = useCallback((type: DashboardMessageType, text: string) => {
    if (timer.current) clearTimeout(timer.current);
    setMessage({ type, text });
    timer.current = setTimeout(() => {
      timer.current = null;
      setMessage(null);
    }, MESSAGE_LIFETIME_MS);
  }, []);

  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
    },
    [],
  );

  return { message, showDashboardMessage };
}
