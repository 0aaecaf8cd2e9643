import { useTranslation } from 'react-i18next';
import { CreateRowsDialog } from './CreateRowsDialog';
import { createMemberInTurn } from './creation-turn';

interface NewMemberRow {
  id: string;
  firstName: string;
  lastName: string;
  phone: string;
}

const emptyRow = (): NewMemberRow => ({ id: crypto.randomUUID(), firstName: '', lastName: '', phone: '' });
const complete = (row: NewMemberRow) => row.firstName.trim() !== '' && row.lastName.trim() !== '';

const createOne = (row: NewMemberRow) => {
  const phone = row.phone.trim();
  return createMemberInTurn({
    firstName: row.firstName.trim(),
    lastName: row.lastName.trim(),
    phone: phone === '' ? undefined : phone,
  });
};

export interface MemberCreateDialogProps {
  onClose: () => void;
  onCreated: () => void;
}

/** Creates several members in one go; mounted anew at each opening. */
export function MemberCreateDialog({ onClose, onCreated }: MemberCreateDialogProps) {
  const { t } = useTranslation();
  return (
    <CreateRowsDialog<NewMemberRow>
      texts={{
        title: t('members.create.title'),
        submit: t('members.create.submit'),
        hint: t('members.create.multiHint', 'הקש Enter להוספת מתפלל נוסף'),
        addAnother: t('members.create.addAnother', 'הוסף מתפלל נוסף'),
        nothingToCreate: t('members.messages.enterNames'),
        failureLine: 'Error creating members:',
      }}
      emptyRow={emptyRow}
      complete={complete}
      createOne={createOne}
      firstField="firstName"
      onClose={onClose}
      onCreated={onCreated}
      renderFields={(row, update, onEnter) => (
        <>
          <input
            data-field="firstName"
            value={row.firstName}
            placeholder={t('members.create.firstNamePlaceholder')}
            onChange={(e) => update('firstName', e.target.value)}
          />
          <input
            data-field="lastName"
            value={row.lastName}
            placeholder={t('members.create.lastNamePlaceholder')}
            onChange={(e) => update('lastName', e.target.value)}
          />
          <input
            data-field="phone"
            type="tel"
            dir="ltr"
            value={row.phone}
            placeholder="050-000-0000"
            onChange={(e) => update('phone', e.target.value)}
            onKeyDown={onEnter}
          />
        </>
      )}
    />
  );
}
