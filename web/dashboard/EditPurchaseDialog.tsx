// The dialog that changes the price or the buyer of one sold mitzva of the week.
import { useTranslation } from 'react-i18next';
import type { CSSProperties } from 'react';
import { fullName } from '../data/member-name';
import type { Member, TicketWithPurchaser } from '../data/types';
import { EnvelopeIcon } from '../widgets/icons';

export interface EditPurchaseDialogProps {
  row: TicketWithPurchaser;
  price: string;
  buyerId: number | null;
  members: Member[];
  onPriceChange: (price: string) => void;
  onBuyerChange: (memberId: number) => void;
  onSave: () => void;
  onSaveAndSend: () => void;
  onClose: () => void;
}

const BLUE = '#1E5AA8';
const LIGHT_BLUE = '#4FA8D9';

const styles: Record<string, CSSProperties> = {
  overlay: {
    position: 'fixed',
    inset: 0,
    background: 'rgba(0, 0, 0, 0.5)',
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    zIndex: 2000,
  },
  card: { background: 'white', borderRadius: 16, padding: 30, width: '90%', maxWidth: 450 },
  title: { textAlign: 'center', color: BLUE, marginTop: 0 },
  section: { marginBottom: 20 },
  label: { display: 'block', fontWeight: 'bold', color: BLUE, marginBottom: 8 },
  mitzva: { background: '#f5f5f5', padding: 12, borderRadius: 8, fontWeight: 'bold', color: '#333' },
  field: { width: '100%', padding: 12, borderRadius: 8, border: `2px solid ${LIGHT_BLUE}`, color: '#333' },
  priceRow: { display: 'flex', alignItems: 'center', gap: 10 },
  price: {
    flex: 1,
    textAlign: 'center',
    fontSize: '1.2rem',
    padding: 12,
    borderRadius: 8,
    border: `2px solid ${LIGHT_BLUE}`,
  },
  shekel: { fontWeight: 'bold', color: BLUE },
  buttons: { display: 'flex', flexDirection: 'column', gap: 10 },
  buttonRow: { display: 'flex', gap: 10 },
  button: {
    fontWeight: 'bold',
    borderRadius: 8,
    border: 'none',
    color: 'white',
    padding: 12,
    cursor: 'pointer',
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    gap: 8,
  },
};

export function EditPurchaseDialog(props: EditPurchaseDialogProps) {
  const { t } = useTranslation();
  return (
    <div style={styles.overlay} onClick={props.onClose}>
      <div style={styles.card} role="dialog" onClick={(event) => event.stopPropagation()}>
        <h2 style={styles.title}>{t('dashboard.editPurchase.title')}</h2>
        <div style={styles.section}>
          <label style={styles.label}>{t('dashboard.editPurchase.mitzva')}</label>
          <div style={styles.mitzva}>{props.row.name}</div>
        </div>
        <div style={styles.section}>
          <label style={styles.label} htmlFor="edit-purchase-member">
            {t('dashboard.editPurchase.member')}
          </label>
          <select
            id="edit-purchase-member"
            style={styles.field}
            value={props.buyerId ?? ''}
            onChange={(event) => props.onBuyerChange(Number(event.target.value))}
          >
            {props.members.map((member) => (
              <option key={member.id} value={member.id}>{fullName(member)}</option>
            ))}
          </select>
        </div>
        <div style={styles.section}>
          <label style={styles.label} htmlFor="edit-purchase-price">
            {t('dashboard.editPurchase.price')}
          </label>
          <div style={styles.priceRow}>
            <input
              id="edit-purchase-price"
              type="number"
              style={styles.price}
              value={props.price}
              onChange={(event) => props.onPriceChange(event.target.value)}
            />
            <span style={styles.shekel}>₪</span>
          </div>
        </div>
        <div style={styles.buttons}>
          <button
            type="button"
            style={{ ...styles.button, width: '100%', background: `linear-gradient(135deg, ${LIGHT_BLUE}, ${BLUE})` }}
            onClick={props.onSaveAndSend}
          >
            <span style={{ width: 18, height: 18, display: 'inline-flex' }}>
              <EnvelopeIcon />
            </span>
            שמור ושלח מייל
          </button>
          <div style={styles.buttonRow}>
            <button
              type="button"
              style={{ ...styles.button, flex: 1, background: `linear-gradient(135deg, ${BLUE}, #163D75)` }}
              onClick={props.onSave}
            >
              {t('common.save')}
            </button>
            <button type="button" style={{ ...styles.button, flex: 1, background: '#6c757d' }} onClick={props.onClose}>
              {t('common.cancel')}
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}
