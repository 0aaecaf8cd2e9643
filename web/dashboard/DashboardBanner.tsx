// The dashboard's message banner, fixed below the top of the window over the content.
import type { CSSProperties } from 'react';
import type { DashboardMessage } from './use-dashboard-message';

const COLOURS = {
  success: { color: '#A16207', background: '#FEF9C3' },
  error: { color: '#721c24', background: '#f8d7da' },
};

export function DashboardBanner({ message }: { message: DashboardMessage }) {
  const style: CSSProperties = {
    position: 'fixed',
    top: 80,
    left: '50%',
    transform: 'translateX(-50%)',
    zIndex: 1000,
    padding: '12px 24px',
    borderRadius: 8,
    boxShadow: '0 4px 12px rgba(0, 0, 0, 0.15)',
    ...COLOURS[message.type],
  };
  return (
    <div className={`dashboard-message ${message.type}`} role="status" style={style}>
      {message.text}
    </div>
  );
}
