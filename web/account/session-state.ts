// The vendor-account session the root owns: the signed-in user, the check of the stored
// sign-in at start-up, and signing out.
import { useCallback, useEffect, useState } from 'react';
import { apiGetCurrentUser, apiLogout, getStoredUser, isAuthenticated } from './service-api';
import type { AccountUser } from './types';

export interface SessionState {
  user: AccountUser | null;
  isCheckingSignIn: boolean;
  setUser: (user: AccountUser | null) => void;
  /** Forgets the sign-in; true when it is gone, false (logged) when it could not be forgotten. */
  signOut: () => Promise<boolean>;
}

export function useSessionState(): SessionState {
  const [user, setUser] = useState<AccountUser | null>(null);
  const [isCheckingSignIn, setIsCheckingSignIn] = useState(true);

  useEffect(() => {
    void (async () => {
      if (await isAuthenticated()) {
        const cached = getStoredUser();
        if (cached) setUser(cached);
        try {
          setUser(await apiGetCurrentUser());
        } catch (error) {
          console.error('Error verifying user:', error);
        }
      } else {
        setUser(null);
      }
      setIsCheckingSignIn(false);
    })();
  }, []);

  const signOut = useCallback(async () => {
    try {
      await apiLogout();
      setUser(null);
      return true;
    } catch (error) {
      console.error('Error signing out:', error);
      return false;
    }
  }, []);

  return { user, isCheckingSignIn, setUser, signOut };
}
