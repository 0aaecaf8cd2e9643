// The members tab: the congregation's members with their purchases and what they owe, search,
// filters, creating, editing, deleting, one member's label, and the Excel export and import.
import { useTranslation } from 'react-i18next';
import type { AccountUser } from '../account/types';
import { getMembersWithPurchaseCount, searchMembers } from '../data/members';
import type { MemberWithPurchaseCount } from '../data/types';
import { SingleLabelDialog } from '../printing/SingleLabelDialog';
import { deleteMemberSync } from '../sync/records-sync';
import { exportMembersToExcel } from './excel/excel-transfer';
import { GroupIcon, PersonIcon } from './icons';
import { MemberCard } from './MemberCard';
import { MemberCreateDialog } from './MemberCreateDialog';
import { MemberEditDialog } from './MemberEditDialog';
import { findOwnMember } from './own-member';
import { RecordsScreen } from './RecordsScreen';

type MemberFilter = 'all' | 'active' | 'debt';

const loadMembers = (search: string) => (search !== '' ? searchMembers(search) : getMembersWithPurchaseCount());

const filtered = (members: MemberWithPurchaseCount[], filter: MemberFilter) => {
  if (filter === 'active') return members.filter((m) => m.purchase_count > 0);
  if (filter === 'debt') return members.filter((m) => m.debt_total > 0);
  return members;
};

export interface MembersPageProps {
  currentUser: AccountUser | null;
  /** Called after members were created, deleted or imported. */
  onRecordsChanged?: () => void;
}

export function MembersPage({ currentUser, onRecordsChanged }: MembersPageProps) {
  const { t } = useTranslation();
  return (
    <RecordsScreen<MemberWithPurchaseCount, MemberFilter>
      kind="members"
      icon={<GroupIcon />}
      emptyIcon={<PersonIcon className="records-empty-icon" />}
      noRecords={t('members.noMembers')}
      clickToAdd={t('members.clickToAdd')}
      load={loadMembers}
      deleteRecord={deleteMemberSync}
      exportList={exportMembersToExcel}
      failureLines={{
        load: 'Error loading members:',
        delete: 'Error deleting member:',
        export: 'Error exporting members:',
      }}
      filters={[
        { id: 'all', label: t('common.all') },
        { id: 'active', label: t('members.filter.active') },
        { id: 'debt', label: t('members.filter.debt') },
      ]}
      filterRows={filtered}
      pinnedRow={(members) => findOwnMember(members, currentUser)}
      renderCard={(member, { pinned, confirmingDelete }, handlers) => (
        <MemberCard member={member} own={pinned} confirmingDelete={confirmingDelete} {...handlers} />
      )}
      renderCreate={(onClose, onCreated) => <MemberCreateDialog onClose={onClose} onCreated={onCreated} />}
      renderEdit={(member, onClose, onSaved) => <MemberEditDialog member={member} onClose={onClose} onSaved={onSaved} />}
      renderLabel={(target, onClose) => <SingleLabelDialog form="member" target={target} onClose={onClose} />}
      onRecordsChanged={onRecordsChanged}
    />
  );
}
