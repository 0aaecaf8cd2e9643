// The finishing paths of a sale: the summary preview, sending it, or finishing without a message.
import { useCallback, useRef, useState } from 'react';
import type { Member } from '../../data/types';
import { buildSummary, type SummaryWeek } from '../purchase-summary';
import type { CartItem, StatusKind } from './types';

interface PreviewOptions {
  member: Member | null;
  cart: CartItem[];
  week: SummaryWeek;
  finish: (send: boolean, message?: string, subject?: string) => Promise<boolean>;
  showStatus: (kind: StatusKind, text: string) => void;
}

function failureText(error: unknown, fallback: string): string {
  if (error instanceof Error) return error.message || fallback;
  if (typeof error === 'string') return error || fallback;
  return fallback;
}

export function useSummaryPreview({ member, cart, week, finish, showStatus }: PreviewOptions) {
  const [open, setOpen] = useState(false);
  const [loading, setLoading] = useState(false);
  const [message, setMessage] = useState('');
  const [subject, setSubject] = useState('');
  const [sending, setSending] = useState(false);
  /** A send that failed while the preview stays open: shown inside the preview. */
  const [sendError, setSendError] = useState('');
  const opening = useRef(0);
  /** Open from the moment it is asked for, for events that come before the next render. */
  const openNow = useRef(false);
  const isOpenNow = useCallback(() => openNow.current, []);

  const openMessagePreview = useCallback(async () => {
    if (!member || cart.length === 0) return;
    const token = ++opening.current;
    openNow.current = true;
    setLoading(true);
    setOpen(true);
    setSendError('');
    const summary = await buildSummary(member, cart, week);
    if (token !== opening.current) return;
    setMessage(summary.message);
    setSubject(summary.subject);
    setLoading(false);
  }, [member, cart, week]);

  const close = () => {
    opening.current += 1;
    openNow.current = false;
    setOpen(false);
    setLoading(false);
    setSendError('');
  };

  const sendSummary = useCallback(async () => {
    setSending(true);
    setSendError('');
    try {
      await finish(true, message, subject);
      close();
      setMessage('');
      setSubject('');
      showStatus('success', 'ההודעה נשלחה בהצלחה!');
    } catch (error) {
      const text = failureText(error, 'שגיאה בשליחת ההודעה');
      setSendError(text);
      showStatus('error', text);
    } finally {
      setSending(false);
    }
  }, [finish, message, subject, showStatus]);

  const saveWithoutSending = useCallback(async () => {
    close();
    try {
      if (await finish(false)) showStatus('success', 'הרכישות נשמרו');
    } catch (error) {
      showStatus('error', failureText(error, 'שגיאה בשמירה'));
    }
  }, [finish, showStatus]);

  return { open, isOpenNow, loading, message, setMessage, sending, sendError, openMessagePreview, sendSummary, saveWithoutSending };
}

export type SummaryPreview = ReturnType<typeof useSummaryPreview>;
