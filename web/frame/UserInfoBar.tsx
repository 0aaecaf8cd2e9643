import type { AccountUser } from './frame-types';

export interface UserInfoBarProps {
  user: AccountUser;
  gmailConnected: boolean;
  gmailEmail: string | null;
  connectingGmail: boolean;
  onConnectGmail: () => void;
  onLogout: () => void;
}

// The user bar of narrow windows: synagogue, user, Gmail state and logout.
export function UserInfoBar({
  user,
  gmailConnected,
  gmailEmail,
  connectingGmail,
  onConnectGmail,
  onLogout,
}: UserInfoBarProps) {
  const state = gmailConnected ? 'connected' : 'disconnected';
  const label = connectingGmail ? 'מתחבר...' : gmailConnected ? 'Gmail' : 'חבר Gmail';
  return (
    <div className="user-info-bar">
      <div className="user-info-bar__left">
        <span className="user-info-bar__synagogue">{user.synagogue_name || 'בית הכנסת'}</span>
        <span className="user-info-bar__divider">|</span>
        <span>{user.contact_name || user.email}</span>
        <button
          type="button"
          className={`gmail-status-btn gmail-status-btn--${state}`}
          title={gmailConnected ? `Gmail מחובר: ${gmailEmail ?? ''}` : 'לחץ לחיבור Gmail לשליחת מיילים'}
          disabled={connectingGmail}
          onClick={() => {
            if (!gmailConnected) onConnectGmail();
          }}
        >
          <span className={`gmail-status-indicator gmail-status-indicator--${state}`} />
          {label}
        </button>
      </div>
      <div className="user-info-bar__right">
        <button type="button" className="logout-btn" onClick={onLogout}>
          התנתק
        </button>
      </div>
    </div>
  );
}
