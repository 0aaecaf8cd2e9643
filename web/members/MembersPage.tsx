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
import { GroupIcon, PersonIcon, PlusIcon } from './icons';
import { MemberCard } from './MemberCard';
import { MemberCreateDialog } from './MemberCreateDialog';
import { MemberEditDialog } from './MemberEditDialog';
import { findOwnMember, pinFirst } from './own-member';
import { RecordsEmpty, RecordsHeader } from './RecordsHeader';
import { RecordsToolbar, type ViewMode } from './RecordsToolbar';
import { useGrowingCount } from './use-growing-count';
import { useDeleteConfirmation } from './use-delete-confirmation';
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

  const { confirmDeleteId, askDelete, deleteNow, cancelDelete } = useDeleteConfirmation(
    deleteMemberSync,
    reload,
    'Error deleting member:',
  );

  if (loading && members.length === 0) return <div className="records-loading">Loading...</div>;

  return (
    <div className="records-page members-page">
      <RecordsHeader
        icon={<GroupIcon />}
        title={t('members.title')}
        countText={`${members.length} ${t('members.registered')}`}
        onImport={() => setImportOpen(true)}
        exportDisabled={members.length === 0}
        exportList={() => exportMembersToExcel(members)}
        exportFailureLine="Error exporting members:"
        addLabel={t('members.addNew')}
        onAdd={() => setCreating(true)}
      />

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
        <RecordsEmpty
          icon={<PersonIcon className="records-empty-icon" />}
          title={search ? t('members.noResults') : t('members.noMembers')}
          hint={search ? t('members.tryOtherSearch') : t('members.clickToAdd')}
        />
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
              onAskDelete={askDelete}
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
