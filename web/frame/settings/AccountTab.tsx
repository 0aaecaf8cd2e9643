import type { FormEvent } from 'react';
import type { AccountUser } from '../frame-types';
import { CheckIcon, PersonIcon } from '../SettingsIcons';

export interface AccountTabProps {
  loading: boolean;
  user: AccountUser | null;
  email: string;
  password: string;
  signingIn: boolean;
  registrationUrl: string;
  onEmailChange: (value: string) => void;
  onPasswordChange: (value: string) => void;
  onSubmit: (event: FormEvent) => void;
  onSignOut: () => void;
}

export function AccountTab(props: AccountTabProps) {
  // A cached user shows at once, while the service still confirms it.
  if (props.user) {
    const { user } = props;
    return (
      <div>
        <div className="sync-info" style={{ background: '#e8f5e9', textAlign: 'center' }}>
          <CheckIcon size={48} color="#4CAF50" />
          <h3 style={{ color: '#2e7d32' }}>מחובר</h3>
          <p dir="ltr">{user.email}</p>
          <p style={{ fontWeight: 'bold' }}>{user.synagogue_name}</p>
          <p>{user.contact_name}</p>
        </div>
        <div style={{ background: '#f0f7ff', color: '#1a5276', padding: 12, borderRadius: 8, margin: '12px 0' }}>
          <strong>סנכרון אוטומטי:</strong> הנתונים שלך מסתנכרנים אוטומטית עם הענן.
        </div>
        <button type="button" className="sync-button secondary" style={{ width: '100%' }} onClick={props.onSignOut}>
          התנתק
        </button>
      </div>
    );
  }
  if (props.loading) {
    return <div style={{ textAlign: 'center', color: '#888', padding: 20 }}>טוען...</div>;
  }
  return (
    <div>
      <div className="sync-info" style={{ textAlign: 'center' }}>
        <PersonIcon size={48} color="#4FA8D9" />
        <h3>התחברות</h3>
        <p>הכנס את פרטי ההתחברות שהגדרת בעת ההרשמה</p>
      </div>
      <form className="sync-form" style={{ display: 'flex', flexDirection: 'column', gap: 15 }} onSubmit={props.onSubmit}>
        <div className="sync-input-group">
          <label htmlFor="settings-email">אימייל:</label>
          <input
            id="settings-email"
            type="email"
            dir="ltr"
            placeholder="office@synagogue.org"
            value={props.email}
            disabled={props.signingIn}
            onChange={(e) => props.onEmailChange(e.target.value)}
          />
        </div>
        <div className="sync-input-group">
          <label htmlFor="settings-password">סיסמה:</label>
          <input
            id="settings-password"
            type="password"
            dir="ltr"
            placeholder="••••••••"
            value={props.password}
            disabled={props.signingIn}
            onChange={(e) => props.onPasswordChange(e.target.value)}
          />
        </div>
        <button type="submit" className="sync-button primary" disabled={props.signingIn}>
          {props.signingIn ? 'מתחבר...' : 'התחבר'}
        </button>
      </form>
      <div style={{ background: '#f5f5f5', color: '#666', padding: 12, borderRadius: 8, marginTop: 12, textAlign: 'center' }}>
        עדיין לא נרשמת?{' '}
        <a href={props.registrationUrl} target="_blank" rel="noopener noreferrer">
          הירשם באתר
        </a>
      </div>
    </div>
  );
}
