// The Gmail connection state the root owns and the frame and the screens read.
import { createContext, useCallback, useContext, useEffect, useState } from 'react';
import {
  connectGmail,
  disconnectGmail,
  getGmailUserEmail,
  isGmailConnected,
  loadGmailTokens,
  onGmailConnectionChange,
} from './gmail-connection';

const CHECK_INTERVAL_MS = 60_000;

export interface GmailState {
  connected: boolean;
  email: string | null;
  connecting: boolean;
  /** Connects the Gmail account; `hint` is the address offered at Google's sign-in. */
  connect: (hint?: string | null) => Promise<void>;
  /** Forgets the connection (at sign-out). */
  disconnect: () => void;
}

/** `signedInKey` changes with the signed-in user: the stored state is read again then. */
export function useGmailState(signedInKey: unknown): GmailState {
  const [connected, setConnected] = useState(false);
  const [email, setEmail] = useState<string | null>(null);
  const [connecting, setConnecting] = useState(false);

  const readStored = useCallback(() => {
    const now = isGmailConnected();
    setConnected(now);
    setEmail(now ? getGmailUserEmail() : null);
  }, []);

  // A refused renewal forgets the connection while a message is sent: the header offers a new
  // sign-in at once.
  useEffect(() => onGmailConnectionChange(readStored), [readStored]);

  // At once, on every change of user, and every minute (the stores may change elsewhere).
  useEffect(() => {
    const first = setTimeout(readStored, 0);
    const timer = setInterval(readStored, CHECK_INTERVAL_MS);
    return () => {
      clearTimeout(first);
      clearInterval(timer);
    };
  }, [signedInKey, readStored]);

  useEffect(() => {
    loadGmailTokens().then(readStored, () => {});
  }, [readStored]);

  const connect = useCallback(async (hint?: string | null) => {
    setConnecting(true);
    console.log('Starting Gmail connection for user:', hint);
    try {
      const result = await connectGmail(hint);
      console.log('Gmail connection result:', result);
      if (result.success) {
        setConnected(true);
        setEmail(result.email || null);
        console.log('Gmail connected successfully:', result.email);
      } else {
        console.error('Gmail connection failed:', result.error);
        alert(result.error);
      }
    } catch (error) {
      console.error('Gmail connection error:', error);
      alert('שגיאה בחיבור Gmail');
    }
    setConnecting(false);
  }, []);

  const disconnect = useCallback(() => {
    disconnectGmail();
    setConnected(false);
    setEmail(null);
  }, []);

  return { connected, email, connecting, connect, disconnect };
}

export interface Gmail {
  connected: boolean;
  email: string | null;
  connecting: boolean;
  /** Connects with the signed-in account's address as the hint. */
  connect: () => Promise<void>;
}

export const GmailContext = createContext<Gmail | null>(null);

/** The Gmail state inside the signed-in frame; throws outside it. */
export function useGmail(): Gmail {
  const gmail = useContext(GmailContext);
  if (!gmail) throw new Error('useGmail must be used inside the signed-in frame');
  return gmail;
}
