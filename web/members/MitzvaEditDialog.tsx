import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Ticket } from '../data/types';
import { updateTicketSync } from '../sync/records-sync';
import { Modal, ModalButtons } from './Modal';

export interface MitzvaEditDialogProps {
  mitzva: Ticket;
  onClose: () => void;
  onSaved: () => void;
}

export function MitzvaEditDialog({ mitzva, onClose, onSaved }: MitzvaEditDialogProps) {
  const { t } = useTranslation();
  const [name, setName] = useState(mitzva.name);
  const [notes, setNotes] = useState(mitzva.notes ?? '');
  const [availableOnHolidays, setAvailableOnHolidays] = useState(mitzva.available_on_holidays === 1);
  const [holidaysOnly, setHolidaysOnly] = useState(mitzva.holidays_only === 1);

  const save = async () => {
    if (name.trim() === '') {
      alert(t('mitzvot.messages.enterName'));
      return;
    }
    const trimmedNotes = notes.trim();
    try {
      await updateTicketSync(
        mitzva.id,
        name.trim(),
        mitzva.price ?? 0,
        trimmedNotes === '' ? undefined : trimmedNotes,
        availableOnHolidays,
        holidaysOnly,
      );
      onSaved();
    } catch (error) {
      console.error('Error updating mitzva:', error);
    }
  };

  const flag = (set: boolean, toggle: () => void, label: string, help: string) => (
    <div className={`holiday-option${set ? ' checked' : ''}`} onClick={toggle} role="checkbox" aria-checked={set}>
      <span className="holiday-checkbox">{set ? '✓' : ''}</span>
      <div>
        <div className="holiday-option-label">{label}</div>
        <div className="holiday-option-help">{help}</div>
      </div>
    </div>
  );

  return (
    <Modal
      title={t('mitzvot.edit.title')}
      onClose={onClose}
      className="edit-modal"
      footer={<ModalButtons submitText={t('common.saveChanges')} onSubmit={() => void save()} onCancel={onClose} />}
    >
      <p className="edit-code-notice">
        {t('mitzvot.edit.qrCode')}: {mitzva.code}
      </p>
      <label className="edit-field">
        <span>{t('mitzvot.create.name')} *</span>
        <input name="name" autoFocus value={name} onChange={(e) => setName(e.target.value)} />
      </label>
      <label className="edit-field">
        <span>{t('mitzvot.create.notes')}</span>
        <textarea name="notes" rows={3} value={notes} onChange={(e) => setNotes(e.target.value)} />
      </label>
      <div className="holiday-options">
        {flag(
          availableOnHolidays,
          () => setAvailableOnHolidays((v) => !v),
          t('mitzvot.create.availableOnHolidays'),
          t('mitzvot.create.availableOnHolidaysHelp'),
        )}
        {flag(
          holidaysOnly,
          () => setHolidaysOnly((v) => !v),
          t('mitzvot.create.holidaysOnly'),
          t('mitzvot.create.holidaysOnlyHelp'),
        )}
      </div>
    </Modal>
  );
}
