import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { takePageRestart } from './page-restart';
import { useToast } from './ToastContext';

/** Tells the operator, once, that the window was started again after a fault. */
export function PageRestartNotice() {
  const { t } = useTranslation();
  const { showToast } = useToast();
  useEffect(() => {
    if (takePageRestart()) showToast(t('app.pageRestarted'), 'info');
  }, [showToast, t]);
  return null;
}
