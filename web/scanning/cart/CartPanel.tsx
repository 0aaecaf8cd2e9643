// The cart side of the dialog: the member card, the quick-add chips, the items with their
// prices, the total and the finishing buttons.
import { useState } from 'react';
import { fullName, initials } from '../../data/member-name';
import type { Member, TicketWithPurchaser } from '../../data/types';
import { displayCode } from './code-routing';
import { cartTotal } from './cart-items';
import { CrossIcon, SaveIcon } from './icons';
import type { CartItem } from './types';

const QUICK_ADD_SIZE = 4;

function MemberCard({ member, onClear }: { member: Member; onClear: () => void }) {
  return (
    <div className="scanning-member-card">
      <div className="scanning-member-avatar">
        {initials(member)}
      </div>
      <div className="scanning-member-info">
        <div className="scanning-member-name">{fullName(member)}</div>
        {member.phone && <div className="scanning-member-phone">{member.phone}</div>}
        <div className="scanning-member-code">{`קוד: ${displayCode(member.code)}`}</div>
      </div>
      <button type="button" className="scanning-member-clear" onClick={onClear}>
        ✕
      </button>
    </div>
  );
}

function priceOf(text: string): number {
  const value = text === '' ? 0 : Number(text);
  return Number.isFinite(value) ? value : 0;
}

/** The price field keeps the text as typed (an emptied field stays empty while it means 0). */
function PriceInput({ price, onChange }: { price: number; onChange: (price: number) => void }) {
  const [text, setText] = useState(String(price));
  const shown = priceOf(text) === price ? text : String(price);
  return (
    <input
      type="number"
      className="price-input"
      value={shown}
      onChange={(event) => {
        setText(event.target.value);
        onChange(priceOf(event.target.value));
      }}
    />
  );
}

interface CartPanelProps {
  member: Member | null;
  cart: CartItem[];
  available: TicketWithPurchaser[];
  onClearMember: () => void;
  onQuickAdd: (mitzva: TicketWithPurchaser) => void;
  onRemove: (mitzvaId: number) => void;
  onPriceChange: (mitzvaId: number, price: number) => void;
  onCancel: () => void;
  onFinish: () => void;
}

export function CartPanel(props: CartPanelProps) {
  const { member, cart } = props;
  const noEmail = !!member && !member.email;
  const finishDisabled = !member || cart.length === 0 || noEmail;
  return (
    <div className="cart-section">
      <div className="cart-header">
        <h3 className="cart-title">סל הרכישות</h3>
        {member ? (
          <MemberCard member={member} onClear={props.onClearMember} />
        ) : (
          <div className="member-empty">
            <div className="member-empty-icon">📨</div>
            <div className="member-empty-text">סרוק מעטפה לזיהוי מתפלל</div>
          </div>
        )}
      </div>
      <div className="cart-items">
        {member && props.available.length > 0 && (
          <div className="available-mitzvot">
            <span className="available-label">הוסף מהירה:</span>
            <div className="available-mitzvot-list">
              {props.available.slice(0, QUICK_ADD_SIZE).map((mitzva) => (
                <button type="button" key={mitzva.id} className="available-mitzva-chip" onClick={() => props.onQuickAdd(mitzva)}>
                  {`+ ${mitzva.name}`}
                </button>
              ))}
            </div>
          </div>
        )}
        <h4 className="cart-section-title">{`מצוות בסל (${cart.length})`}</h4>
        {cart.length === 0 ? (
          <div className="cart-empty">
            <div className="cart-empty-icon">🛒</div>
            <p>הסל ריק</p>
            <small>{member ? 'סרוק או הזן קוד מצווה' : 'סרוק מתפלל קודם'}</small>
          </div>
        ) : (
          <div className="cart-items-list">
            {cart.map((item) => (
              <div className="cart-item" key={item.mitzva.id}>
                <div className="cart-item-header">
                  <span className="cart-item-name">{item.mitzva.name}</span>
                  <button type="button" className="cart-item-remove" onClick={() => props.onRemove(item.mitzva.id)} aria-label="הסר">
                    <CrossIcon />
                  </button>
                </div>
                <div className="cart-item-price-row">
                  <span className="price-label">מחיר:</span>
                  <PriceInput price={item.price} onChange={(price) => props.onPriceChange(item.mitzva.id, price)} />
                  <span className="price-currency">₪</span>
                </div>
              </div>
            ))}
          </div>
        )}
      </div>
      <div className="cart-footer">
        <div className="cart-total">
          <span className="total-label">סה"כ לתשלום:</span>
          <span className="total-value">{`₪${cartTotal(cart)}`}</span>
        </div>
        <div className="cart-actions desktop-only">
          <button type="button" className="cart-btn secondary" onClick={props.onCancel}>
            ביטול
          </button>
          <button
            type="button"
            className="cart-btn primary"
            disabled={finishDisabled}
            title={noEmail ? 'למתפלל אין כתובת מייל' : undefined}
            onClick={props.onFinish}
          >
            <SaveIcon />
            שמור ושלח הודעה
          </button>
        </div>
      </div>
      <button
        type="button"
        className="mobile-fab"
        disabled={finishDisabled}
        title={noEmail ? 'למתפלל אין כתובת מייל' : 'שמור ושלח'}
        onClick={props.onFinish}
      >
        <SaveIcon />
      </button>
    </div>
  );
}
