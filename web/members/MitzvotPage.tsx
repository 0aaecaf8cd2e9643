// The mitzvot tab: every mitzva on offer, searched by name and filtered by its holiday flag,
// with creating, editing, deleting, one mitzva's label, and the Excel export and import.
import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getTickets } from '../data/tickets';
import type { Ticket } from '../data/types';
import { SingleLabelDialog } from '../printing/SingleLabelDialog';
import { deleteTicketSync } from '../sync/records-sync';
import { ExcelImportDialog } from './excel/ExcelImportDialog';
import { exportMitzvotToExcel } from './excel/excel-transfer';
import { PlusIcon, ShieldCheckIcon } from './icons';
import { MitzvaCard } from './MitzvaCard';
import { MitzvaCreateDialog } from './MitzvaCreateDialog';
import { MitzvaEditDialog } from './MitzvaEditDialog';
import { RecordsEmpty, RecordsHeader } from './RecordsHeader';
import { RecordsToolbar, type ViewMode } from './RecordsToolbar';
import { useGrowingCount } from './use-growing-count';
import { useDeleteConfirmation } from './use-delete-confirmation';
import { useLatestList } from './use-latest-list';

type MitzvaFilter = 'all' | 'regular' | 'holidays';

export function MitzvotPage() {
  const { t } = useTranslation();
  const [search, setSearch] = useState('');
  const [viewMode, setViewMode] = useState<ViewMode>('grid');
  const [filter, setFilter] = useState<MitzvaFilter>('all');
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState<Ticket | null>(null);
  const [labelTarget, setLabelTarget] = useState<Ticket | null>(null);
  const [importOpen, setImportOpen] = useState(false);

  const load = useCallback(async () => {
    const all = await getTickets();
    return search !== '' ? all.filter((ticket) => ticket.name.includes(search)) : all;
  }, [search]);
  const { rows: mitzvot, loading, reload } = useLatestList<Ticket>(load, 'Error loading mitzvot:');

  const shown =
    filter === 'regular'
      ? mitzvot.filter((m) => m.holidays_only !== 1)
      : filter === 'holidays'
        ? mitzvot.filter((m) => m.holidays_only === 1)
        : mitzvot;

  const mounted = useGrowingCount(shown.length, `${search}\n${filter}`);

  const { confirmDeleteId, askDelete, deleteNow, cancelDelete } = useDeleteConfirmation(
    deleteTicketSync,
    reload,
    'Error deleting mitzva:',
  );

  if (loading && mitzvot.length === 0) return <div className="records-loading">Loading...</div>;

  return (
    <div className="records-page mitzvot-page">
      <RecordsHeader
        icon={<ShieldCheckIcon />}
        title={t('mitzvot.title')}
        countText={`${mitzvot.length} ${t('mitzvot.registered')}`}
        onImport={() => setImportOpen(true)}
        exportDisabled={mitzvot.length === 0}
        exportList={() => exportMitzvotToExcel(mitzvot)}
        exportFailureLine="Error exporting mitzvot:"
        addLabel={t('mitzvot.addNew')}
        onAdd={() => setCreating(true)}
      />

      <RecordsToolbar<MitzvaFilter>
        search={search}
        onSearch={setSearch}
        placeholder={t('mitzvot.searchPlaceholder')}
        filters={[
          { id: 'all', label: t('common.all') },
          { id: 'regular', label: t('mitzvot.filter.regular') },
          { id: 'holidays', label: t('mitzvot.filter.holidays') },
        ]}
        filter={filter}
        onFilter={setFilter}
        viewMode={viewMode}
        onViewMode={setViewMode}
      />

      {shown.length === 0 ? (
        <RecordsEmpty
          icon={<ShieldCheckIcon className="records-empty-icon" />}
          title={search ? t('mitzvot.noResults') : t('mitzvot.noMitzvot')}
          hint={search ? t('mitzvot.tryOtherSearch') : t('mitzvot.clickToAdd')}
        />
      ) : (
        <div className={viewMode === 'grid' ? 'mitzvot-grid' : 'mitzvot-list'}>
          {shown.slice(0, mounted).map((mitzva) => (
            <MitzvaCard
              key={mitzva.id}
              mitzva={mitzva}
              confirmingDelete={confirmDeleteId === mitzva.id}
              onEdit={setEditing}
              onPrint={setLabelTarget}
              onAskDelete={askDelete}
              onDelete={deleteNow}
              onCancelDelete={cancelDelete}
            />
          ))}
        </div>
      )}

      <button type="button" className="records-fab" onClick={() => setCreating(true)} aria-label={t('mitzvot.addNew')}>
        <PlusIcon />
      </button>

      {creating && (
        <MitzvaCreateDialog
          onClose={() => setCreating(false)}
          onCreated={() => {
            setCreating(false);
            void reload();
          }}
        />
      )}
      {editing && (
        <MitzvaEditDialog
          mitzva={editing}
          onClose={() => setEditing(null)}
          onSaved={() => {
            setEditing(null);
            void reload();
          }}
        />
      )}
      <SingleLabelDialog form="mitzva" target={labelTarget} onClose={() => setLabelTarget(null)} />
      <ExcelImportDialog
        isOpen={importOpen}
        onClose={() => setImportOpen(false)}
        form="mitzvot"
        onImportComplete={() => void reload()}
      />
    </div>
  );
}
