import { useEffect, useMemo, useState } from 'react';
import { fullName } from '../data/member-name';
import { sendTemplatedEmail } from './email-service';
import { ChevronIcon, CrossIcon, ErrorIcon, SendIcon } from './ReminderIcons';
import { loadReminderMessage, personalReminderText, type ReminderMessage } from './reminder-texts';
import type { UnpaidMember } from './reminder-types';
import { storedSynagogueName } from './server-template';

export interface ReminderModalProps {
  /** Nothing is rendered while false. */
  isOpen: boolean;
  onClose: () => void;
  /** One buyer. */
  member?: UnpaidMember;
  /** Several buyers, used when no `member` is given. */
  members?: UnpaidMember[];
  /** Called after each send with the number sent and the number failed. */
  onSent?: (sent: number, failed: number) => void;
}

interface Draft extends ReminderMessage {
  /** The buyers and synagogue the message was prepared for. */
  key: string;
}

// The payment reminder by e-mail, to one buyer or to every buyer with unpaid purchases. The
// message comes from the service's template (else a built-in text) and can be edited; each
// recipient gets it with their own name, amount and mitzvot.
export function ReminderModal({ isOpen, onClose, member, members, onSent }: ReminderModalProps) {
  const single = member !== undefined;
  const synagogue = storedSynagogueName();
  // The buyers by content, so that a new list with the same buyers keeps the edited message.
  const buyersKey = JSON.stringify(member ? [member] : (members ?? []));
  const buyers = useMemo(() => JSON.parse(buyersKey) as UnpaidMember[], [buyersKey]);
  const key = JSON.stringify([buyersKey, single, synagogue]);

  const [draft, setDraft] = useState<Draft | null>(null);
  const [sending, setSending] = useState(false);
  const [failure, setFailure] = useState<{ key: string; text: string } | null>(null);
  const [expanded, setExpanded] = useState(false);
  /** Buyers already reached: a second press after a partial failure sends only to the others. */
  const [reached, setReached] = useState<ReadonlySet<number>>(new Set());

  useEffect(() => {
    if (!isOpen || buyers.length === 0) return;
    let current = true;
    void loadReminderMessage(single ? buyers[0]! : null, synagogue).then((message) => {
      if (current) setDraft({ key, ...message });
    });
    return () => {
      current = false;
    };
  }, [isOpen, buyers, single, synagogue, key]);

  if (!isOpen) return null;

  const loading = buyers.length > 0 && draft?.key !== key;
  const message = draft?.key === key ? draft.text : '';
  const error = failure?.key === key ? failure.text : null;
  const recipients = buyers.filter((buyer) => buyer.email);
  const withoutAddress = buyers.length - recipients.length;
  const pending = recipients.filter((recipient) => !reached.has(recipient.id));
  const firstNames = recipients.slice(0, 2).map((recipient) => recipient.firstName).join(', ');
  const others = recipients.length > 2 ? ` ועוד ${recipients.length - 2}` : '';
  const title = single
    ? `תזכורת תשלום - ${fullName(member)}`
    : `שליחת תזכורת ל-${recipients.length} מתפללים`;

  const send = async () => {
    if (!draft) return;
    setSending(true);
    setFailure(null);
    let sent = 0;
    let failed = 0;
    const nowReached = new Set(reached);
    for (const recipient of pending) {
      const address = recipient.email!;
      try {
        const result = await sendTemplatedEmail(
          address,
          fullName(recipient),
          personalReminderText(message, recipient),
          synagogue,
          draft.subject,
        );
        if (result.success) {
          sent += 1;
          nowReached.add(recipient.id);
        } else {
          failed += 1;
          console.error(`Failed to send to ${address}:`, result.error);
        }
      } catch (sendError) {
        failed += 1;
        console.error(`Error sending to ${address}:`, sendError);
      }
    }
    setReached(nowReached);
    setSending(false);
    onSent?.(sent, failed);
    if (failed === 0) onClose();
    else setFailure({ key, text: `נשלחו ${sent} תזכורות, ${failed} נכשלו` });
  };

  return (
    <div className="reminder-modal-overlay" onClick={onClose}>
      <div className="reminder-modal" dir="rtl" role="dialog" aria-label={title} onClick={(e) => e.stopPropagation()}>
        <div className="reminder-modal-header">
          <h2>{title}</h2>
          <button type="button" className="reminder-modal-close" aria-label="סגור" onClick={onClose}>
            <CrossIcon />
          </button>
        </div>

        <div className="reminder-modal-content">
          {loading ? (
            <div className="reminder-modal-loading">
              <span className="loading-spinner" />
              <span>טוען...</span>
            </div>
          ) : (
            <>
              <div className="reminder-recipients-compact">
                <span className="recipients-label">נמענים:</span>
                <button type="button" className="recipients-toggle" onClick={() => setExpanded(!expanded)}>
                  <span className="recipients-count">{recipients.length}</span>
                  <span className="recipients-names">
                    {firstNames}
                    {others}
                  </span>
                  <ChevronIcon className={`transition-rotate${expanded ? ' rotate-180' : ''}`} />
                </button>
                {withoutAddress > 0 && (
                  <span className="recipients-warning-inline">({withoutAddress} ללא מייל)</span>
                )}
              </div>

              {expanded && (
                <div className="recipients-expanded">
                  {recipients.map((recipient) => (
                    <span key={recipient.id} className="recipient-chip">
                      {fullName(recipient)}
                      {recipient.amount > 0 && <span className="chip-amount">₪{recipient.amount}</span>}
                    </span>
                  ))}
                </div>
              )}

              <div className="reminder-message-editor">
                <label htmlFor="reminder-message">תוכן ההודעה:</label>
                <textarea
                  id="reminder-message"
                  rows={10}
                  dir="rtl"
                  placeholder="הקלד את תוכן ההודעה..."
                  value={message}
                  onChange={(e) => draft && setDraft({ ...draft, text: e.target.value })}
                />
                {!single && <p className="helper-text">ההודעה תותאם אוטומטית לכל נמען עם השם והסכום שלו</p>}
              </div>

              {error && (
                <div className="reminder-error" role="alert">
                  <ErrorIcon />
                  <span>{error}</span>
                </div>
              )}
            </>
          )}
        </div>

        <div className="reminder-modal-footer">
          <button type="button" className="btn-cancel" disabled={sending} onClick={onClose}>
            ביטול
          </button>
          <button
            type="button"
            className="btn-send"
            disabled={sending || loading || pending.length === 0}
            onClick={() => void send()}
          >
            {sending ? (
              <>
                <span className="loading-spinner small" />
                <span>שולח...</span>
              </>
            ) : (
              <>
                <SendIcon />
                <span>{single ? 'שלח תזכורת' : `שלח ל-${pending.length} מתפללים`}</span>
              </>
            )}
          </button>
        </div>
      </div>
    </div>
  );
}

export default ReminderModal;
