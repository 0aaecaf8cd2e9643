import { useTranslation } from 'react-i18next';
import { CreateRowsDialog } from './CreateRowsDialog';
import { createMitzvaInTurn } from './creation-turn';

interface NewMitzvaRow {
  id: string;
  name: string;
  notes: string;
}

const emptyRow = (): NewMitzvaRow => ({ id: crypto.randomUUID(), name: '', notes: '' });
const complete = (row: NewMitzvaRow) => row.name.trim() !== '';

const createOne = (row: NewMitzvaRow) => {
  const notes = row.notes.trim();
  return createMitzvaInTurn({
    name: row.name.trim(),
    price: 0,
    notes: notes === '' ? undefined : notes,
    availableOnHolidays: true,
    holidaysOnly: false,
  });
};

export interface MitzvaCreateDialogProps {
  onClose: () => void;
  onCreated: () => void;
}

/** Creates several mitzvot in one go; mounted anew at each opening. */
export function MitzvaCreateDialog({ onClose, onCreated }: MitzvaCreateDialogProps) {
  const { t } = useTranslation();
  return (
    <CreateRowsDialog<NewMitzvaRow>
      texts={{
        title: t('mitzvot.create.title'),
        submit: t('mitzvot.create.submit'),
        hint: t('mitzvot.create.multiHint', 'הקש Enter להוספת מצווה נוספת'),
        addAnother: t('mitzvot.create.addAnother', 'הוסף מצווה נוספת'),
        nothingToCreate: t('mitzvot.messages.enterName'),
        failureLine: 'Error creating mitzvot:',
      }}
      emptyRow={emptyRow}
      complete={complete}
      createOne={createOne}
      firstField="name"
      fieldsClassName="stacked"
      onClose={onClose}
      onCreated={onCreated}
      renderFields={(row, update, onEnter) => (
        <>
          <input
            data-field="name"
            value={row.name}
            placeholder={t('mitzvot.create.namePlaceholder')}
            onChange={(e) => update('name', e.target.value)}
            onKeyDown={onEnter}
          />
          <input
            data-field="notes"
            className="create-notes-input"
            value={row.notes}
            placeholder={t('mitzvot.create.notesPlaceholder')}
            onChange={(e) => update('notes', e.target.value)}
          />
        </>
      )}
    />
  );
}
