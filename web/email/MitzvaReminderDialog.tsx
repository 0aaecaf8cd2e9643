import { useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import type { TicketWithPurchaser } from '../data/types';
import { mitzvaReminderFallback } from './reminder-texts';

export type ReminderChannel = 'whatsapp' | 'sms' | 'email';

export interface MitzvaReminderDialogProps {
  /** A sold mitzva with its buyer. */
  mitzva: TicketWithPurchaser;
  onClose: () => void;
  /** Settles when the reminder is sent; fails with an error whose text the dialog shows. */
  onSend: (channel: ReminderChannel, message: string) => Promise<void>;
}

const BLUE = '#1E5AA8';

const styles = {
  overlay: {
    position: 'fixed',
    inset: 0,
    background: 'rgba(0, 0, 0, 0.5)',
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    zIndex: 2000,
  },
  box: {
    background: 'white',
    width: '90%',
    maxWidth: 500,
    borderRadius: 16,
    padding: 30,
    boxSizing: 'border-box',
    direction: 'rtl',
  },
  title: { color: BLUE, margin: '0 0 16px' },
  detail: { margin: '4px 0' },
  label: { display: 'block', fontWeight: 600, margin: '16px 0 8px' },
  channels: { display: 'flex', gap: 10 },
  textarea: {
    width: '100%',
    minHeight: 120,
    resize: 'vertical',
    boxSizing: 'border-box',
    padding: 10,
    borderRadius: 8,
    border: '1px solid #ddd',
    fontFamily: 'inherit',
  },
  error: { background: '#FEE2E2', color: '#DC2626', padding: '10px 12px', borderRadius: 8, marginTop: 12 },
  actions: { display: 'flex', justifyContent: 'flex-end', gap: 10, marginTop: 20 },
  cancel: { background: 'white', border: '1px solid #ddd', borderRadius: 8, padding: '10px 20px', cursor: 'pointer' },
} satisfies Record<string, CSSProperties>;

function channelStyle(selected: boolean, enabled: boolean): CSSProperties {
  return {
    flex: 1,
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    gap: 4,
    padding: '10px 8px',
    borderRadius: 10,
    border: selected ? `2px solid ${BLUE}` : '1px solid #ddd',
    background: selected ? '#EFF6FF' : 'white',
    opacity: enabled ? 1 : 0.5,
    cursor: enabled ? 'pointer' : 'not-allowed',
  };
}

function sendStyle(sending: boolean, enabled: boolean): CSSProperties {
  return {
    color: 'white',
    border: 'none',
    borderRadius: 8,
    padding: '10px 20px',
    background: 'linear-gradient(135deg, #4FA8D9, #1E5AA8)',
    cursor: sending ? 'wait' : enabled ? 'pointer' : 'default',
    opacity: enabled ? 1 : 0.7,
  };
}

function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return typeof failure === 'string' ? failure : '';
}

// The reminder for one sold mitzva, by WhatsApp, SMS or e-mail; the dashboard does the sending.
export function MitzvaReminderDialog({ mitzva, onClose, onSend }: MitzvaReminderDialogProps) {
  const { t } = useTranslation();
  const price = mitzva.bid_price ?? 0;
  const hasPhone = Boolean(mitzva.purchaser_phone);
  const hasEmail = Boolean(mitzva.purchaser_email);
  const [message, setMessage] = useState(() =>
    t('reminder.defaultMessage', mitzvaReminderFallback(mitzva.name, price)),
  );
  // The first channel the buyer can receive.
  const [channel, setChannel] = useState<ReminderChannel>(!hasPhone && hasEmail ? 'email' : 'whatsapp');
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const channels: { id: ReminderChannel; icon: string; label: string; enabled: boolean }[] = [
    { id: 'whatsapp', icon: '📱', label: 'WhatsApp', enabled: hasPhone },
    { id: 'sms', icon: '💬', label: 'SMS', enabled: hasPhone },
    { id: 'email', icon: '📧', label: t('reminder.email', 'אימייל'), enabled: hasEmail },
  ];
  const canSend = !sending && message.trim() !== '';

  const send = async () => {
    setSending(true);
    setError(null);
    try {
      await onSend(channel, message);
      setSending(false);
      onClose();
    } catch (failure) {
      setError(failureText(failure) || 'שגיאה בשליחה');
      setSending(false);
    }
  };

  return (
    <div style={styles.overlay} onClick={onClose}>
      <div style={styles.box} role="dialog" onClick={(e) => e.stopPropagation()}>
        <h3 style={styles.title}>{t('reminder.title', 'שליחת תזכורת תשלום')}</h3>
        <p style={styles.detail}>
          <strong>{t('reminder.to', 'אל:')}</strong> {mitzva.purchaser_name}
        </p>
        <p style={styles.detail}>
          <strong>{t('reminder.mitzva', 'מצווה:')}</strong> {mitzva.name}
        </p>
        {price !== 0 && (
          <p style={styles.detail}>
            <strong>{t('reminder.amount', 'סכום:')}</strong> ₪{price}
          </p>
        )}

        <span style={styles.label}>{t('reminder.channel', 'שלח באמצעות')}</span>
        <div style={styles.channels}>
          {channels.map((option) => (
            <button
              key={option.id}
              type="button"
              disabled={!option.enabled}
              aria-pressed={channel === option.id}
              style={channelStyle(channel === option.id, option.enabled)}
              onClick={() => setChannel(option.id)}
            >
              <span style={{ fontSize: 20 }}>{option.icon}</span>
              <span style={{ fontSize: 12 }}>{option.label}</span>
            </button>
          ))}
        </div>

        <label htmlFor="mitzva-reminder-message" style={styles.label}>
          {t('reminder.message', 'תוכן ההודעה')}
        </label>
        <textarea
          id="mitzva-reminder-message"
          dir="rtl"
          style={styles.textarea}
          placeholder={t('reminder.messagePlaceholder', 'הוסף הודעה אישית...')}
          value={message}
          onChange={(e) => setMessage(e.target.value)}
        />

        {error && (
          <div style={styles.error} role="alert">
            {error}
          </div>
        )}

        <div style={styles.actions}>
          <button type="button" style={styles.cancel} disabled={sending} onClick={onClose}>
            {t('common.cancel', 'ביטול')}
          </button>
          <button type="button" style={sendStyle(sending, canSend)} disabled={!canSend} onClick={() => void send()}>
            {sending ? t('common.sending', 'שולח...') : t('reminder.send', 'שלח תזכורת')}
          </button>
        </div>
      </div>
    </div>
  );
}

export default MitzvaReminderDialog;
