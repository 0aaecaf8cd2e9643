// Least form of the members tab until the members screen lands: the members by name, each with
// the print button that opens the single-label dialog.
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { AccountUser } from '../account/types';
import { getMembers } from '../data/members';
import type { Member } from '../data/types';
import { SingleLabelDialog } from '../printing/SingleLabelDialog';

export function MembersPage(_props: { currentUser: AccountUser | null }) {
  const { t } = useTranslation();
  const [members, setMembers] = useState<Member[]>([]);
  const [labelTarget, setLabelTarget] = useState<Member | null>(null);

  useEffect(() => {
    getMembers()
      .then(setMembers)
      .catch((error) => console.error('Error loading members:', error));
  }, []);

  return (
    <div className="members-page">
      {members.map((member) => (
        <div className="member-card" key={member.id}>
          <span>
            {member.first_name} {member.last_name}
          </span>
          <button type="button" className="btn" onClick={() => setLabelTarget(member)}>
            {t('common.print')}
          </button>
        </div>
      ))}
      <SingleLabelDialog form="member" target={labelTarget} onClose={() => setLabelTarget(null)} />
    </div>
  );
}
