import { useTranslation } from 'react-i18next';

export interface EmailTabProps {
  apiKey: string;
  testAddress: string;
  testing: boolean;
  template: string;
  rtl: boolean;
  onApiKeyChange: (value: string) => void;
  onTestAddressChange: (value: string) => void;
  onTemplateChange: (value: string) => void;
  onTest: () => void;
  onSaveKey: () => void;
  onSaveTemplate: () => void;
}

export function EmailTab(props: EmailTabProps) {
  const { t } = useTranslation();
  const noKey = props.apiKey === '';
  return (
    <div>
      <div className="email-template-info">
        <h3>הגדרת שליחת מיילים (Resend)</h3>
        <p>הזן את מפתח ה-API מ-Resend כדי לשלוח מיילים ישירות מהאפליקציה</p>
      </div>
      <div className="sync-input-group">
        <label htmlFor="settings-api-key">מפתח API של Resend</label>
        <input
          id="settings-api-key"
          type="password"
          dir="ltr"
          style={{ fontFamily: 'monospace' }}
          placeholder="re_xxxxxxxxxxxxxxxxxxxxxxxx"
          autoComplete="off"
          value={props.apiKey}
          onChange={(e) => props.onApiKeyChange(e.target.value)}
        />
        <small>
          ניתן להשיג מפתח API ב-
          <a href="https://resend.com/api-keys" target="_blank" rel="noopener noreferrer">
            resend.com
          </a>
        </small>
      </div>
      <div className="sync-input-group">
        <label htmlFor="settings-test-address">בדיקת שליחה</label>
        <div style={{ display: 'flex', gap: 8 }}>
          <input
            id="settings-test-address"
            type="email"
            dir="ltr"
            placeholder="כתובת מייל לבדיקה"
            value={props.testAddress}
            onChange={(e) => props.onTestAddressChange(e.target.value)}
          />
          <button
            type="button"
            style={{ background: props.testing ? '#ccc' : '#4FA8D9', color: 'white', border: 'none', borderRadius: 6 }}
            disabled={noKey || props.testing}
            onClick={props.onTest}
          >
            {props.testing ? 'שולח...' : 'שלח בדיקה'}
          </button>
        </div>
      </div>
      <button type="button" className="sync-button primary" disabled={noKey} onClick={props.onSaveKey}>
        שמור מפתח API
      </button>
      <div style={{ borderTop: '1px solid #e0e0e0', marginTop: 20, paddingTop: 20 }}>
        <div className="email-template-info">
          <h3>{t('settings.email.title')}</h3>
          <p>{t('settings.email.description')}</p>
        </div>
        <div className="sync-input-group">
          <label htmlFor="settings-template">{t('settings.email.templateLabel')}</label>
          <textarea
            id="settings-template"
            rows={6}
            dir={props.rtl ? 'rtl' : 'ltr'}
            style={{ minHeight: 120, resize: 'vertical' }}
            placeholder={t('settings.email.templatePlaceholder')}
            value={props.template}
            onChange={(e) => props.onTemplateChange(e.target.value)}
          />
          <small>{t('settings.email.templateHint')}</small>
        </div>
        <button type="button" className="sync-button primary" onClick={props.onSaveTemplate}>
          {t('common.save')}
        </button>
      </div>
    </div>
  );
}
