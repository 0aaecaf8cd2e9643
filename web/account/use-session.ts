// The signed-in session as the frame and the screens read it.
import { createContext, useContext } from 'react';
import type { AccountUser } from './types';

export interface Session {
  /** The signed-in vendor-account user. */
  user: AccountUser;
  /** Signs out (the remembered login and Gmail included); tells the user when it fails. */
  logout: () => Promise<void>;
  /** A login made inside the running frame (the settings dialog). */
  onSignedIn: (user: AccountUser) => void;
}

export const SessionContext = createContext<Session | null>(null);

/** The session of the signed-in frame; throws outside it. */
export function useSession(): Session {
  const session = useContext(SessionContext);
  if (!session) throw new Error('useSession must be used inside the signed-in frame');
  return session;
}
