import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { createMitzvaInTurn } from './creation-turn';
import { CrossIcon, PlusIcon } from './icons';
import { Modal, ModalButtons } from './Modal';

interface NewMitzvaRow {
  id: string;
  name: string;
  notes: string;
}

const emptyRow = (): NewMitzvaRow => ({ id: crypto.randomUUID(), name: '', notes: '' });
const complete = (row: NewMitzvaRow) => row.name.trim() !== '';

export interface MitzvaCreateDialogProps {
  onClose: () => void;
  onCreated: () => void;
}

/** Creates several mitzvot in one go; mounted anew at each opening. */
export function MitzvaCreateDialog({ onClose, onCreated }: MitzvaCreateDialogProps) {
  const { t } = useTranslation();
  const [rows, setRows] = useState<NewMitzvaRow[]>(() => [emptyRow()]);
  const [saving, setSaving] = useState(false);
  const list = useRef<HTMLDivElement>(null);

  const focusLastName = () => {
    const inputs = list.current?.querySelectorAll<HTMLInputElement>('input[data-field="name"]');
    inputs?.[inputs.length - 1]?.focus();
  };

  useEffect(focusLastName, []);

  const addRow = () => {
    setRows((current) => [...current, emptyRow()]);
    setTimeout(focusLastName, 50);
  };

  const update = (id: string, field: 'name' | 'notes', value: string) =>
    setRows((current) => current.map((row) => (row.id === id ? { ...row, [field]: value } : row)));

  const onNameKey = (event: KeyboardEvent, index: number) => {
    if (event.key !== 'Enter' || event.shiftKey) return;
    event.preventDefault();
    if (index === rows.length - 1 && complete(rows[index])) addRow();
  };

  const counted = rows.filter(complete);

  const save = async () => {
    if (counted.length === 0) {
      alert(t('mitzvot.messages.enterName'));
      return;
    }
    setSaving(true);
    try {
      for (const row of counted) {
        const notes = row.notes.trim();
        await createMitzvaInTurn({
          name: row.name.trim(),
          price: 0,
          notes: notes === '' ? undefined : notes,
          availableOnHolidays: true,
          holidaysOnly: false,
        });
      }
      onCreated();
    } catch (error) {
      console.error('Error creating mitzvot:', error);
    } finally {
      setSaving(false);
    }
  };

  const submitText = counted.length > 1 ? `${t('mitzvot.create.submit')} (${counted.length})` : t('mitzvot.create.submit');

  return (
    <Modal
      title={t('mitzvot.create.title')}
      onClose={onClose}
      className="create-modal"
      footer={
        <ModalButtons
          submitText={saving ? t('common.loading') : submitText}
          disabled={saving}
          onSubmit={() => void save()}
          onCancel={onClose}
        />
      }
    >
      <p className="create-hint">{t('mitzvot.create.multiHint', 'הקש Enter להוספת מצווה נוספת')}</p>
      <div className="create-rows" ref={list}>
        {rows.map((row, index) => (
          <div key={row.id} className="create-row">
            <span className="create-row-number">{index + 1}</span>
            <div className="create-row-fields stacked">
              <input
                data-field="name"
                value={row.name}
                placeholder={t('mitzvot.create.namePlaceholder')}
                onChange={(e) => update(row.id, 'name', e.target.value)}
                onKeyDown={(e) => onNameKey(e, index)}
              />
              <input
                data-field="notes"
                className="create-notes-input"
                value={row.notes}
                placeholder={t('mitzvot.create.notesPlaceholder')}
                onChange={(e) => update(row.id, 'notes', e.target.value)}
              />
            </div>
            {rows.length > 1 && (
              <button
                type="button"
                className="create-row-remove"
                aria-label={t('common.remove')}
                onClick={() => setRows((current) => (current.length > 1 ? current.filter((r) => r.id !== row.id) : current))}
              >
                <CrossIcon />
              </button>
            )}
          </div>
        ))}
      </div>
      <button type="button" className="create-add-another" onClick={addRow}>
        <PlusIcon />
        <span>{t('mitzvot.create.addAnother', 'הוסף מצווה נוספת')}</span>
      </button>
    </Modal>
  );
}
