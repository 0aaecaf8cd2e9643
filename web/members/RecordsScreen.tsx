// The screen the members and mitzvot tabs share: the list loaded for the search text, the header
// and toolbar, the filtered cards (only those in view mounted), the empty and loading states,
// the floating add button, and the create, edit, label and import dialogs opened from them.
// The header and toolbar stay in place while a load runs, so the search box keeps its focus and
// every key typed into it.
import { useCallback, useMemo, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { ExcelImportDialog } from './excel/ExcelImportDialog';
import { PlusIcon } from './icons';
import { pinFirst } from './own-member';
import { RecordsEmpty, RecordsHeader } from './RecordsHeader';
import { RecordsToolbar, type ViewMode } from './RecordsToolbar';
import { useDeleteConfirmation } from './use-delete-confirmation';
import { useLatestList } from './use-latest-list';
import { VirtualCards } from './VirtualCards';

export type RecordsKind = 'members' | 'mitzvot';

/** What a card needs from the screen; the callbacks keep their identity between renders. */
export interface CardHandlers<R> {
  onEdit: (row: R) => void;
  onPrint: (row: R) => void;
  onAskDelete: (id: number) => void;
  onDelete: (id: number) => void;
  onCancelDelete: () => void;
}

export interface CardState {
  pinned: boolean;
  confirmingDelete: boolean;
}

export interface RecordsScreenProps<R extends { id: number }, F extends string> {
  kind: RecordsKind;
  icon: ReactNode;
  emptyIcon: ReactNode;
  /** Heading and line of the empty state when no search text is set. */
  noRecords: string;
  clickToAdd: string;
  load: (search: string) => Promise<R[]>;
  deleteRecord: (id: number) => Promise<unknown>;
  exportList: (rows: R[]) => void;
  failureLines: { load: string; delete: string; export: string };
  filters: { id: F; label: string }[];
  /** The loaded rows that a filter keeps, in their order. */
  filterRows: (rows: R[], filter: F) => R[];
  /** The row shown first and marked, worked out over the loaded rows (not the filtered ones). */
  pinnedRow?: (rows: R[]) => R | null;
  renderCard: (row: R, state: CardState, handlers: CardHandlers<R>) => ReactNode;
  renderCreate: (onClose: () => void, onCreated: () => void) => ReactNode;
  renderEdit: (row: R, onClose: () => void, onSaved: () => void) => ReactNode;
  renderLabel: (target: R | null, onClose: () => void) => ReactNode;
  /** Called after records were created, deleted or imported. */
  onRecordsChanged?: () => void;
}

export function RecordsScreen<R extends { id: number }, F extends string>(props: RecordsScreenProps<R, F>) {
  const { kind, load: loadFor, onRecordsChanged } = props;
  const { t } = useTranslation();
  const [search, setSearch] = useState('');
  const [viewMode, setViewMode] = useState<ViewMode>('grid');
  const [filter, setFilter] = useState<F>(props.filters[0].id);
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState<R | null>(null);
  const [labelTarget, setLabelTarget] = useState<R | null>(null);
  const [importOpen, setImportOpen] = useState(false);
  // State, not a ref: the list below needs the element once it exists.
  const [page, setPage] = useState<HTMLDivElement | null>(null);

  const load = useCallback(() => loadFor(search), [loadFor, search]);
  const { rows, loading, reload } = useLatestList<R>(load, props.failureLines.load);

  const reloadAfterChange = useCallback(async () => {
    onRecordsChanged?.();
    await reload();
  }, [onRecordsChanged, reload]);

  const { confirmDeleteId, askDelete, deleteNow, cancelDelete } = useDeleteConfirmation(
    props.deleteRecord,
    reloadAfterChange,
    props.failureLines.delete,
  );
  const handlers = useMemo<CardHandlers<R>>(
    () => ({ onEdit: setEditing, onPrint: setLabelTarget, onAskDelete: askDelete, onDelete: deleteNow, onCancelDelete: cancelDelete }),
    [askDelete, deleteNow, cancelDelete],
  );

  const pinned = props.pinnedRow?.(rows) ?? null;
  const shown = pinFirst(props.filterRows(rows, filter), pinned);

  let list: ReactNode;
  if (loading && rows.length === 0) {
    list = <div className="records-loading">Loading...</div>;
  } else if (shown.length === 0) {
    list = (
      <RecordsEmpty
        icon={props.emptyIcon}
        title={search ? t(`${kind}.noResults`) : props.noRecords}
        hint={search ? t(`${kind}.tryOtherSearch`) : props.clickToAdd}
      />
    );
  } else {
    list = (
      <VirtualCards
        rows={shown}
        rowKey={(row) => row.id}
        viewMode={viewMode}
        className={`${kind}-${viewMode}`}
        scrollElement={page}
        renderCard={(row) => props.renderCard(row, { pinned: row === pinned, confirmingDelete: confirmDeleteId === row.id }, handlers)}
      />
    );
  }

  return (
    <div ref={setPage} className={`records-page ${kind}-page`}>
      <RecordsHeader
        icon={props.icon}
        title={t(`${kind}.title`)}
        countText={`${rows.length} ${t(`${kind}.registered`)}`}
        onImport={() => setImportOpen(true)}
        exportDisabled={rows.length === 0}
        exportList={() => props.exportList(rows)}
        exportFailureLine={props.failureLines.export}
        addLabel={t(`${kind}.addNew`)}
        onAdd={() => setCreating(true)}
      />

      <RecordsToolbar<F>
        search={search}
        onSearch={setSearch}
        placeholder={t(`${kind}.searchPlaceholder`)}
        filters={props.filters}
        filter={filter}
        onFilter={setFilter}
        viewMode={viewMode}
        onViewMode={setViewMode}
      />

      {list}

      <button type="button" className="records-fab" onClick={() => setCreating(true)} aria-label={t(`${kind}.addNew`)}>
        <PlusIcon />
      </button>

      {creating &&
        props.renderCreate(
          () => setCreating(false),
          () => {
            setCreating(false);
            void reloadAfterChange();
          },
        )}
      {editing &&
        props.renderEdit(
          editing,
          () => setEditing(null),
          () => {
            setEditing(null);
            void reload();
          },
        )}
      {props.renderLabel(labelTarget, () => setLabelTarget(null))}
      <ExcelImportDialog
        isOpen={importOpen}
        onClose={() => setImportOpen(false)}
        form={kind}
        onImportComplete={() => void reloadAfterChange()}
      />
    </div>
  );
}
