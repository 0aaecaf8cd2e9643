// Which screen the root shows; the first case that applies wins.
export type Screen =
  | { kind: 'error'; text: string }
  | { kind: 'loading'; text: string }
  | { kind: 'login' }
  | { kind: 'frame' };

export interface BootState {
  dbError: string | null;
  dbReady: boolean;
  isCheckingSignIn: boolean;
  isSyncing: boolean;
  signedIn: boolean;
}

export function chooseScreen(state: BootState, initDbText: string): Screen {
  if (state.dbError) return { kind: 'error', text: state.dbError };
  if (state.isCheckingSignIn) return { kind: 'loading', text: 'בודק התחברות...' };
  if (state.isSyncing) return { kind: 'loading', text: 'מסנכרן נתונים מהענן...' };
  if (!state.dbReady) return { kind: 'loading', text: initDbText };
  return state.signedIn ? { kind: 'frame' } : { kind: 'login' };
}
