// The mitzvot tab: every mitzva on offer, searched by name and filtered by its holiday flag,
// with creating, editing, deleting, one mitzva's label, and the Excel export and import.
import { useTranslation } from 'react-i18next';
import { getTickets } from '../data/tickets';
import type { Ticket } from '../data/types';
import { SingleLabelDialog } from '../printing/SingleLabelDialog';
import { deleteTicketSync } from '../sync/records-sync';
import { exportMitzvotToExcel } from './excel/excel-transfer';
import { ShieldCheckIcon } from './icons';
import { MitzvaCard } from './MitzvaCard';
import { MitzvaCreateDialog } from './MitzvaCreateDialog';
import { MitzvaEditDialog } from './MitzvaEditDialog';
import { RecordsScreen } from './RecordsScreen';

type MitzvaFilter = 'all' | 'regular' | 'holidays';

/** The whole table, then the names that hold the search text as typed (case and blanks kept). */
async function loadMitzvot(search: string): Promise<Ticket[]> {
  const all = await getTickets();
  return search !== '' ? all.filter((ticket) => ticket.name.includes(search)) : all;
}

const filtered = (mitzvot: Ticket[], filter: MitzvaFilter) => {
  if (filter === 'regular') return mitzvot.filter((m) => m.holidays_only !== 1);
  if (filter === 'holidays') return mitzvot.filter((m) => m.holidays_only === 1);
  return mitzvot;
};

export interface MitzvotPageProps {
  /** Called after mitzvot were created, deleted or imported. */
  onRecordsChanged?: () => void;
}

export function MitzvotPage({ onRecordsChanged }: MitzvotPageProps = {}) {
  const { t } = useTranslation();
  return (
    <RecordsScreen<Ticket, MitzvaFilter>
      kind="mitzvot"
      icon={<ShieldCheckIcon />}
      emptyIcon={<ShieldCheckIcon className="records-empty-icon" />}
      noRecords={t('mitzvot.noMitzvot')}
      clickToAdd={t('mitzvot.clickToAdd')}
      load={loadMitzvot}
      deleteRecord={deleteTicketSync}
      exportList={exportMitzvotToExcel}
      failureLines={{
        load: 'Error loading mitzvot:',
        delete: 'Error deleting mitzva:',
        export: 'Error exporting mitzvot:',
      }}
      filters={[
        { id: 'all', label: t('common.all') },
        { id: 'regular', label: t('mitzvot.filter.regular') },
        { id: 'holidays', label: t('mitzvot.filter.holidays') },
      ]}
      filterRows={filtered}
      renderCard={(mitzva, { confirmingDelete }, handlers) => (
        <MitzvaCard mitzva={mitzva} confirmingDelete={confirmingDelete} {...handlers} />
      )}
      renderCreate={(onClose, onCreated) => <MitzvaCreateDialog onClose={onClose} onCreated={onCreated} />}
      renderEdit={(mitzva, onClose, onSaved) => <MitzvaEditDialog mitzva={mitzva} onClose={onClose} onSaved={onSaved} />}
      renderLabel={(target, onClose) => <SingleLabelDialog form="mitzva" target={target} onClose={onClose} />}
      onRecordsChanged={onRecordsChanged}
    />
  );
}
