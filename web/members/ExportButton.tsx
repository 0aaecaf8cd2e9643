import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DownloadIcon } from './icons';

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export interface ExportButtonProps {
  disabled: boolean;
  exportList: () => void;
  failureLine: string;
}

/** The header's export button: a short pause before and after the workbook is written. */
export function ExportButton({ disabled, exportList, failureLine }: ExportButtonProps) {
  const { t } = useTranslation();
  const [exporting, setExporting] = useState(false);

  const run = async () => {
    setExporting(true);
    try {
      await sleep(500);
      exportList();
      await sleep(300);
    } catch (error) {
      console.error(failureLine, error);
      alert(`${t('common.error')}: ${String(error)}`);
    } finally {
      setExporting(false);
    }
  };

  return (
    <button
      type="button"
      className={`records-header-btn export-btn${exporting ? ' exporting' : ''}`}
      disabled={disabled || exporting}
      onClick={() => void run()}
    >
      <DownloadIcon className="export-icon" />
      <span>{exporting ? t('common.exporting', 'מייצא...') : t('common.export')}</span>
    </button>
  );
}
