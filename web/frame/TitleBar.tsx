import { useEffect, useState, type CSSProperties, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { AppWindow } from '../host-api/window';

export interface TitleBarProps {
  title: string;
  updateAvailable: boolean;
  onUpdateClick?: () => void;
  latestVersion?: string;
  /** Opens the settings dialog. */
  onSettingsClick?: () => void;
}

const barStyle: CSSProperties = {
  height: 32,
  background: 'linear-gradient(135deg, #1E5AA8 0%, #163D75 100%)',
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'space-between',
  padding: '0 8px',
  userSelect: 'none',
  cursor: 'default',
};

const titleStyle: CSSProperties = {
  color: 'white',
  fontSize: 14,
  fontWeight: 'bold',
  display: 'flex',
  alignItems: 'center',
  gap: 8,
};

const updateDotStyle: CSSProperties = {
  width: 12,
  height: 12,
  borderRadius: '50%',
  background: '#22C55E',
  border: '2px solid white',
  cursor: 'pointer',
  padding: 0,
  boxShadow: '0 0 8px rgba(34, 197, 94, 0.8)',
  animation: 'titlebar-update-pulse 2s infinite',
};

const updatePulseKeyframes = `@keyframes titlebar-update-pulse {
  0%, 100% { box-shadow: 0 0 4px rgba(34, 197, 94, 0.8); opacity: 0.6; }
  50% { box-shadow: 0 0 12px rgba(34, 197, 94, 0.8); opacity: 1; }
}`;

const BUTTON_BACKGROUND = 'rgba(255,255,255,0.1)';

function buttonStyle(fontSize: number): CSSProperties {
  return {
    width: 30,
    height: 24,
    border: 'none',
    background: BUTTON_BACKGROUND,
    color: 'white',
    cursor: 'pointer',
    borderRadius: 4,
    fontSize,
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
  };
}

function hoverHandlers(hoverBackground: string) {
  return {
    onMouseEnter: (e: MouseEvent<HTMLButtonElement>) => {
      e.currentTarget.style.background = hoverBackground;
    },
    onMouseLeave: (e: MouseEvent<HTMLButtonElement>) => {
      e.currentTarget.style.background = BUTTON_BACKGROUND;
    },
  };
}

const stopMouseDown = (e: MouseEvent) => e.stopPropagation();

// The custom title bar of the frameless window: drag, minimise, maximise/restore, close.
export function TitleBar({ title, updateAvailable, onUpdateClick, latestVersion, onSettingsClick }: TitleBarProps) {
  const { t } = useTranslation();
  const [appWindow, setAppWindow] = useState<AppWindow | null>(null);

  useEffect(() => {
    let cancelled = false;
    // The window interface is loaded on first use, not with the rest of the interface.
    import('../host-api/window')
      .then(async ({ getCurrentWindow }) => {
        const { isInsideHost } = await import('../host-api/invoke');
        if (!isInsideHost()) throw new Error('no host bridge');
        if (!cancelled) setAppWindow(getCurrentWindow());
      })
      .catch((error) => console.log('Not running inside the desktop host, window controls disabled:', error));
    return () => {
      cancelled = true;
    };
  }, []);

  const windowAction =
    (label: string, errorLabel: string, action: (w: AppWindow) => Promise<void>) => (e: MouseEvent) => {
      e.stopPropagation();
      e.preventDefault();
      console.log(`${label} clicked, appWindow:`, appWindow);
      if (!appWindow) return;
      action(appWindow).catch((error) => console.error(errorLabel, error));
    };

  const onMinimize = windowAction('Minimize', 'Minimize error:', (w) => w.minimize());
  const onMaximize = windowAction('Maximize', 'Maximize error:', async (w) => {
    if (await w.isMaximized()) await w.unmaximize();
    else await w.maximize();
  });
  const onClose = windowAction('Close', 'Close error:', (w) => w.close());

  const onBarMouseDown = (e: MouseEvent<HTMLDivElement>) => {
    if (!appWindow) return;
    if ((e.target as HTMLElement).closest('button')) return;
    appWindow.startDragging().catch((error) => console.error('Drag error:', error));
  };

  return (
    <div className="title-bar" style={barStyle} onMouseDown={onBarMouseDown}>
      <div style={titleStyle}>
        <span>{title}</span>
        {updateAvailable && (
          <>
            <style>{updatePulseKeyframes}</style>
            <button
              type="button"
              className="title-bar__update-dot"
              style={updateDotStyle}
              title={`גרסה חדשה זמינה: ${latestVersion ?? ''} - לחץ להורדה`}
              onMouseDown={stopMouseDown}
              onClick={(e) => {
                e.stopPropagation();
                onUpdateClick?.();
              }}
            />
          </>
        )}
      </div>
      <div style={{ display: 'flex', gap: 4 }}>
        {onSettingsClick && (
          <button
            type="button"
            className="title-bar__settings"
            style={{ ...buttonStyle(12), width: 'auto', padding: '0 10px' }}
            onMouseDown={stopMouseDown}
            onClick={(e) => {
              e.stopPropagation();
              onSettingsClick();
            }}
            {...hoverHandlers('rgba(255,255,255,0.2)')}
          >
            {t('nav.settings')}
          </button>
        )}
        <button
          type="button"
          className="title-bar__minimize"
          style={buttonStyle(16)}
          onMouseDown={stopMouseDown}
          onClick={onMinimize}
          {...hoverHandlers('rgba(255,255,255,0.2)')}
        >
          ─
        </button>
        <button
          type="button"
          className="title-bar__maximize"
          style={buttonStyle(12)}
          onMouseDown={stopMouseDown}
          onClick={onMaximize}
          {...hoverHandlers('rgba(255,255,255,0.2)')}
        >
          □
        </button>
        <button
          type="button"
          className="title-bar__close"
          style={buttonStyle(16)}
          onMouseDown={stopMouseDown}
          onClick={onClose}
          {...hoverHandlers('#DC2626')}
        >
          ✕
        </button>
      </div>
    </div>
  );
}
