// Least form of the dashboard's members tab until the dashboard lands: a button that opens the
// members screen.
import { useState } from 'react';
import { MembersPage } from './MembersPage';

export function MembersEntry() {
  const [open, setOpen] = useState(false);
  return (
    <div className="dashboard-members-entry">
      <button type="button" className="nav-tab" onClick={() => setOpen(!open)}>
        מתפללים
      </button>
      {open && <MembersPage currentUser={null} />}
    </div>
  );
}
