// The parts the members and mitzvot screens share around their lists: the header with the
// count and the import, export and add buttons, and the empty state.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { ExportButton } from './ExportButton';
import { PlusIcon, UploadIcon } from './icons';

export interface RecordsHeaderProps {
  icon: ReactNode;
  title: string;
  countText: string;
  onImport: () => void;
  exportDisabled: boolean;
  exportList: () => void;
  exportFailureLine: string;
  addLabel: string;
  onAdd: () => void;
}

export function RecordsHeader(props: RecordsHeaderProps) {
  const { t } = useTranslation();
  return (
    <div className="records-header">
      <div className="records-header-title">
        <div className="records-header-tile">{props.icon}</div>
        <div>
          <h1>{props.title}</h1>
          <p>{props.countText}</p>
        </div>
      </div>
      <div className="records-header-actions">
        <button type="button" className="records-header-btn" onClick={props.onImport}>
          <UploadIcon />
          <span>{t('common.import')}</span>
        </button>
        <ExportButton
          disabled={props.exportDisabled}
          exportList={props.exportList}
          failureLine={props.exportFailureLine}
        />
        <button type="button" className="btn btn-primary records-add-btn" onClick={props.onAdd}>
          <PlusIcon />
          <span>{props.addLabel}</span>
        </button>
      </div>
    </div>
  );
}

export function RecordsEmpty({ icon, title, hint }: { icon: ReactNode; title: string; hint: string }) {
  return (
    <div className="records-empty">
      {icon}
      <h3>{title}</h3>
      <p>{hint}</p>
    </div>
  );
}
