// The summary preview over the dialog: the recipient, the editable message, "שלח" and "חזור".
import { useEffect, useRef } from 'react';
import { CrossIcon } from './icons';
import type { SummaryPreview } from './use-summary-preview';

/** A failed send, brought into view: it stands below the message, which may fill the panel. */
function SendFailure({ text }: { text: string }) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const bring = () => box.current?.scrollIntoView?.({ block: 'nearest' });
    bring();
    // Once more after the panel's next layout: the send's own status changes can still move it.
    let later = 0;
    const first = requestAnimationFrame(() => (later = requestAnimationFrame(bring)));
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(later);
    };
  }, [text]);
  return (
    <div ref={box} className="status-message error">
      {text}
    </div>
  );
}

export function MessagePreview({ preview, email }: { preview: SummaryPreview; email: string }) {
  const finishWithoutMessage = () => void preview.saveWithoutSending();
  return (
    <div
      className="message-preview-overlay"
      onClick={(event) => event.target === event.currentTarget && finishWithoutMessage()}
    >
      <div className="message-preview-modal" onClick={(event) => event.stopPropagation()}>
        <div className="message-preview-header">
          <h3>תצוגה מקדימה של ההודעה</h3>
          <button type="button" className="message-preview-close" onClick={finishWithoutMessage} aria-label="סגור">
            <CrossIcon />
          </button>
        </div>
        {preview.loading ? (
          <div className="message-preview-loading">
            <div className="loading-spinner" />
            <p>טוען תבנית...</p>
          </div>
        ) : (
          <>
            <div className="message-preview-recipient">
              <span className="recipient-label">נשלח אל:</span>
              <span className="recipient-email">{email}</span>
            </div>
            <div className="message-preview-content">
              <label className="message-label" htmlFor="message-preview-text">
                תוכן ההודעה:
              </label>
              <textarea
                id="message-preview-text"
                className="message-textarea"
                rows={12}
                dir="rtl"
                value={preview.message}
                onChange={(event) => preview.setMessage(event.target.value)}
              />
              {preview.sendError && <SendFailure text={preview.sendError} />}
            </div>
            <div className="message-preview-actions">
              <button type="button" className="message-btn secondary" disabled={preview.sending} onClick={finishWithoutMessage}>
                חזור
              </button>
              <button
                type="button"
                className="message-btn primary"
                disabled={preview.sending || !preview.message.trim()}
                onClick={() => void preview.sendSummary()}
              >
                {preview.sending ? 'שולח...' : 'שלח'}
              </button>
            </div>
          </>
        )}
      </div>
    </div>
  );
}
