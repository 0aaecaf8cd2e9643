import i18next, { type i18n } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { translationHe } from './translations-he';

// Only Hebrew texts exist: any other language code resolves through the "he" fallback.
export function initTranslations(): i18n {
  if (i18next.isInitialized) return i18next;
  void i18next.use(initReactI18next).init({
    resources: { he: { translation: translationHe } },
    lng: 'he',
    fallbackLng: 'he',
    ns: ['translation'],
    defaultNS: 'translation',
    // React escapes what it renders; placeholder values are inserted as given.
    interpolation: { escapeValue: false },
  });
  return i18next;
}
