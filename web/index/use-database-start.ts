// Starts the local database once per page and switches to the stored interface language.
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { initDatabase } from '../data/database';
import { getSetting } from '../data/settings';
import { ensureCurrentWeek } from '../data/weeks';

export interface DatabaseStart {
  dbReady: boolean;
  dbError: string | null;
}

export function useDatabaseStart(): DatabaseStart {
  const { t, i18n } = useTranslation();
  const [dbReady, setDbReady] = useState(false);
  const [dbError, setDbError] = useState<string | null>(null);

  useEffect(() => {
    void (async () => {
      try {
        await initDatabase();
        const language = await getSetting('app_language');
        if (language && language !== i18n.language) void i18n.changeLanguage(language);
        setDbReady(true);
        ensureCurrentWeek().catch((error) => console.warn('Background week initialization failed:', error));
      } catch (error) {
        console.error('Database initialization error:', error);
        setDbError(t('app.dbError'));
      }
    })();
  }, [t, i18n]);

  return { dbReady, dbError };
}
