// One creation at a time: the next free code is read and the record written inside one turn,
// so two creations (the create dialog and an import, or two imports) never take the same code.
// The turn is the synchronisation's lane, so no download replaces the table in between either.
import { getNextNumericMemberCode, getNextNumericTicketCode } from '../data/codes';
import { createMemberSync, createTicketSync } from '../sync/records-sync';
import { exclusive } from '../sync/lane';

export interface NewMember {
  firstName: string;
  lastName: string;
  phone?: string;
  email?: string;
  notes?: string;
}

export interface NewMitzva {
  name: string;
  price: number;
  notes?: string;
  availableOnHolidays: boolean;
  holidaysOnly: boolean;
}

export function createMemberInTurn(member: NewMember): Promise<void> {
  return exclusive(async () => {
    const code = await getNextNumericMemberCode();
    await createMemberSync(member.firstName, member.lastName, member.phone, member.email, member.notes, code);
  });
}

export function createMitzvaInTurn(mitzva: NewMitzva): Promise<void> {
  return exclusive(async () => {
    const code = await getNextNumericTicketCode();
    await createTicketSync(
      mitzva.name,
      mitzva.price,
      mitzva.notes,
      mitzva.availableOnHolidays,
      mitzva.holidaysOnly,
      code,
    );
  });
}
