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
import { ExportButton } from './ExportButton';
import { PlusIcon, ShieldCheckIcon, UploadIcon } from './icons';
import { MitzvaCard } from './MitzvaCard';
import { MitzvaCreateDialog } from './MitzvaCreateDialog';
import { MitzvaEditDialog } from './MitzvaEditDialog';
import { RecordsToolbar, type ViewMode } from './RecordsToolbar';
import { useGrowingCount } from './use-growing-count';
import { useLatestList } from './use-latest-list';

type MitzvaFilter = 'all' | 'regular' | 'holidays';

export function MitzvotPage() {
  const { t } = useTranslation();
  const [search, setSearch] = useState('');
  const [viewMode, setViewMode] = useState<ViewMode>('grid');
  const [filter, setFilter] = useState<MitzvaFilter>('all');
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState<Ticket | null>(null);
  const [confirmDeleteId, setConfirmDeleteId] = useState<number | null>(null);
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

  const remove = useCallback(
    async (id: number) => {
      try {
        await deleteTicketSync(id);
        await reload();
      } catch (error) {
        console.error('Error deleting mitzva:', error);
      }
      setConfirmDeleteId(null);
    },
    [reload],
  );
  const deleteNow = useCallback((id: number) => void remove(id), [remove]);
  const cancelDelete = useCallback(() => setConfirmDeleteId(null), []);

  if (loading && mitzvot.length === 0) return <div className="records-loading">Loading...</div>;

  return (
    <div className="records-page mitzvot-page">
      <div className="records-header">
        <div className="records-header-title">
          <div className="records-header-tile">
            <ShieldCheckIcon />
          </div>
          <div>
            <h1>{t('mitzvot.title')}</h1>
            <p>
              {mitzvot.length} {t('mitzvot.registered')}
            </p>
          </div>
        </div>
        <div className="records-header-actions">
          <button type="button" className="records-header-btn" onClick={() => setImportOpen(true)}>
            <UploadIcon />
            <span>{t('common.import')}</span>
          </button>
          <ExportButton
            disabled={mitzvot.length === 0}
            exportList={() => exportMitzvotToExcel(mitzvot)}
            failureLine="Error exporting mitzvot:"
          />
          <button type="button" className="btn btn-primary records-add-btn" onClick={() => setCreating(true)}>
            <PlusIcon />
            <span>{t('mitzvot.addNew')}</span>
          </button>
        </div>
      </div>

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
        <div className="records-empty">
          <ShieldCheckIcon className="records-empty-icon" />
          <h3>{search ? t('mitzvot.noResults') : t('mitzvot.noMitzvot')}</h3>
          <p>{search ? t('mitzvot.tryOtherSearch') : t('mitzvot.clickToAdd')}</p>
        </div>
      ) : (
        <div className={viewMode === 'grid' ? 'mitzvot-grid' : 'mitzvot-list'}>
          {shown.slice(0, mounted).map((mitzva) => (
            <MitzvaCard
              key={mitzva.id}
              mitzva={mitzva}
              confirmingDelete={confirmDeleteId === mitzva.id}
              onEdit={setEditing}
              onPrint={setLabelTarget}
              onAskDelete={setConfirmDeleteId}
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
