// Stand-in for the members tab.
import type { AccountUser } from '../account/types';

export function MembersPage(_props: { currentUser: AccountUser | null }) {
  return <div className="members-page" />;
}
