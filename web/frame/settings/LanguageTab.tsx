import { useTranslation } from 'react-i18next';

export interface LanguageTabProps {
  language: string;
  synagogueName: string;
  onLanguage: (code: string) => void;
  onSynagogueNameChange: (value: string) => void;
  onSave: () => void;
}

const LANGUAGES = [
  { code: 'he', labelKey: 'settings.language.hebrew' },
  { code: 'en', labelKey: 'settings.language.english' },
  { code: 'fr', labelKey: 'settings.language.french' },
];

export function LanguageTab(props: LanguageTabProps) {
  const { t } = useTranslation();
  return (
    <div>
      <h3>{t('settings.language.title')}</h3>
      <label>{t('settings.language.selectLanguage')}</label>
      <div style={{ display: 'flex', gap: 8, margin: '8px 0 16px' }}>
        {LANGUAGES.map(({ code, labelKey }) => {
          const chosen = props.language === code;
          return (
            <button
              key={code}
              type="button"
              className={`language-option${chosen ? ' language-option--active' : ''}`}
              style={{
                flex: 1,
                padding: 10,
                borderRadius: 8,
                cursor: 'pointer',
                border: `2px solid ${chosen ? '#4FA8D9' : '#e0e0e0'}`,
                background: chosen ? '#fdfbf7' : 'white',
                fontWeight: chosen ? 'bold' : 'normal',
              }}
              onClick={() => props.onLanguage(code)}
            >
              {t(labelKey)}
            </button>
          );
        })}
      </div>
      <div className="sync-input-group">
        <label htmlFor="settings-synagogue">{t('settings.language.synagogueName')}</label>
        <input
          id="settings-synagogue"
          type="text"
          dir={props.language === 'he' ? 'rtl' : 'ltr'}
          placeholder={t('common.synagogue')}
          value={props.synagogueName}
          onChange={(e) => props.onSynagogueNameChange(e.target.value)}
        />
        <small>{t('settings.language.synagogueNameHint')}</small>
      </div>
      <button type="button" className="sync-button primary" onClick={props.onSave}>
        {t('common.save')}
      </button>
    </div>
  );
}
