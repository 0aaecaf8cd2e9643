// The members tab: the congregation's members with their purchase counts, search, filters,
// creating, editing, deleting, one member's label, and the Excel export and import.
import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { AccountUser } from '../account/types';
import { getMembersWithPurchaseCount, searchMembers } from '../data/members';
import type { Member, MemberWithPurchaseCount } from '../data/types';
import { SingleLabelDialog } from '../printing/SingleLabelDialog';
import { deleteMemberSync } from '../sync/records-sync';
import { ExcelImportDialog } from './excel/ExcelImportDialog';
import { exportMembersToExcel } from './excel/excel-transfer';
import { ExportButton } from './ExportButton';
import { GroupIcon, PersonIcon, PlusIcon, UploadIcon } from './icons';
import { MemberCard } from './MemberCard';
import { MemberCreateDialog } from './MemberCreateDialog';
import { MemberEditDialog } from './MemberEditDialog';
import { findOwnMember, pinFirst } from './own-member';
import { RecordsToolbar, type ViewMode } from './RecordsToolbar';
import { useGrowingCount } from './use-growing-count';
import { useLatestList } from './use-latest-list';

type MemberFilter = 'all' | 'active' | 'debt';

export interface MembersPageProps {
  currentUser: AccountUser | null;
}

export function MembersPage({ currentUser }: MembersPageProps) {
  const { t } = useTranslation();
  const [search, setSearch] = useState('');
  const [viewMode, setViewMode] = useState<ViewMode>('grid');
  const [filter, setFilter] = useState<MemberFilter>('all');
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState<Member | null>(null);
  const [confirmDeleteId, setConfirmDeleteId] = useState<number | null>(null);
  const [labelTarget, setLabelTarget] = useState<Member | null>(null);
  const [importOpen, setImportOpen] = useState(false);

  const load = useCallback(
    () => (search !== '' ? searchMembers(search) : getMembersWithPurchaseCount()),
    [search],
  );
  const { rows: members, loading, reload } = useLatestList<MemberWithPurchaseCount>(load, 'Error loading members:');

  const own = findOwnMember(members, currentUser);
  const filtered = filter === 'active' ? members.filter((m) => m.purchase_count > 0) : members;
  const shown = pinFirst(filtered, own);

  const mounted = useGrowingCount(shown.length, `${search}\n${filter}`);

  const remove = useCallback(
    async (id: number) => {
      try {
        await deleteMemberSync(id);
        await reload();
      } catch (error) {
        console.error('Error deleting member:', error);
      }
      setConfirmDeleteId(null);
    },
    [reload],
  );
  const deleteNow = useCallback((id: number) => void remove(id), [remove]);
  const cancelDelete = useCallback(() => setConfirmDeleteId(null), []);

  if (loading && members.length === 0) return <div className="records-loading">Loading...</div>;

  return (
    <div className="records-page members-page">
      <div className="records-header">
        <div className="records-header-title">
          <div className="records-header-tile">
            <GroupIcon />
          </div>
          <div>
            <h1>{t('members.title')}</h1>
            <p>
              {members.length} {t('members.registered')}
            </p>
          </div>
        </div>
        <div className="records-header-actions">
          <button type="button" className="records-header-btn" onClick={() => setImportOpen(true)}>
            <UploadIcon />
            <span>{t('common.import')}</span>
          </button>
          <ExportButton
            disabled={members.length === 0}
            exportList={() => exportMembersToExcel(members)}
            failureLine="Error exporting members:"
          />
          <button type="button" className="btn btn-primary records-add-btn" onClick={() => setCreating(true)}>
            <PlusIcon />
            <span>{t('members.addNew')}</span>
          </button>
        </div>
      </div>

      <RecordsToolbar<MemberFilter>
        search={search}
        onSearch={setSearch}
        placeholder={t('members.searchPlaceholder')}
        filters={[
          { id: 'all', label: t('common.all') },
          { id: 'active', label: t('members.filter.active') },
          { id: 'debt', label: t('members.filter.debt') },
        ]}
        filter={filter}
        onFilter={setFilter}
        viewMode={viewMode}
        onViewMode={setViewMode}
      />

      {shown.length === 0 ? (
        <div className="records-empty">
          <PersonIcon className="records-empty-icon" />
          <h3>{search ? t('members.noResults') : t('members.noMembers')}</h3>
          <p>{search ? t('members.tryOtherSearch') : t('members.clickToAdd')}</p>
        </div>
      ) : (
        <div className={viewMode === 'grid' ? 'members-grid' : 'members-list'}>
          {shown.slice(0, mounted).map((member) => (
            <MemberCard
              key={member.id}
              member={member}
              own={member === own}
              confirmingDelete={confirmDeleteId === member.id}
              onEdit={setEditing}
              onPrint={setLabelTarget}
              onAskDelete={setConfirmDeleteId}
              onDelete={deleteNow}
              onCancelDelete={cancelDelete}
            />
          ))}
        </div>
      )}

      <button type="button" className="records-fab" onClick={() => setCreating(true)} aria-label={t('members.addNew')}>
        <PlusIcon />
      </button>

      {creating && (
        <MemberCreateDialog
          onClose={() => setCreating(false)}
          onCreated={() => {
            setCreating(false);
            void reload();
          }}
        />
      )}
      {editing && (
        <MemberEditDialog
          member={editing}
          onClose={() => setEditing(null)}
          onSaved={() => {
            setEditing(null);
            void reload();
          }}
        />
      )}
      <SingleLabelDialog form="member" target={labelTarget} onClose={() => setLabelTarget(null)} />
      <ExcelImportDialog
        isOpen={importOpen}
        onClose={() => setImportOpen(false)}
        form="members"
        onImportComplete={() => void reload()}
      />
    </div>
  );
}
