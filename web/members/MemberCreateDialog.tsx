import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { createMemberInTurn } from './creation-turn';
import { CrossIcon, PlusIcon } from './icons';
import { Modal, ModalButtons } from './Modal';

interface NewMemberRow {
  id: string;
  firstName: string;
  lastName: string;
  phone: string;
}

const emptyRow = (): NewMemberRow => ({ id: crypto.randomUUID(), firstName: '', lastName: '', phone: '' });
const complete = (row: NewMemberRow) => row.firstName.trim() !== '' && row.lastName.trim() !== '';

export interface MemberCreateDialogProps {
  onClose: () => void;
  onCreated: () => void;
}

/** Creates several members in one go; mounted anew at each opening. */
export function MemberCreateDialog({ onClose, onCreated }: MemberCreateDialogProps) {
  const { t } = useTranslation();
  const [rows, setRows] = useState<NewMemberRow[]>(() => [emptyRow()]);
  const [saving, setSaving] = useState(false);
  const list = useRef<HTMLDivElement>(null);

  const focusLastFirstName = () => {
    const inputs = list.current?.querySelectorAll<HTMLInputElement>('input[data-field="firstName"]');
    inputs?.[inputs.length - 1]?.focus();
  };

  useEffect(focusLastFirstName, []);

  const addRow = () => {
    setRows((current) => [...current, emptyRow()]);
    setTimeout(focusLastFirstName, 50);
  };

  const update = (id: string, field: keyof NewMemberRow, value: string) =>
    setRows((current) => current.map((row) => (row.id === id ? { ...row, [field]: value } : row)));

  const onPhoneKey = (event: KeyboardEvent, index: number) => {
    if (event.key !== 'Enter' || event.shiftKey) return;
    event.preventDefault();
    if (index === rows.length - 1 && complete(rows[index])) addRow();
  };

  const counted = rows.filter(complete);

  const save = async () => {
    if (counted.length === 0) {
      alert(t('members.messages.enterNames'));
      return;
    }
    setSaving(true);
    try {
      for (const row of counted) {
        const phone = row.phone.trim();
        await createMemberInTurn({
          firstName: row.firstName.trim(),
          lastName: row.lastName.trim(),
          phone: phone === '' ? undefined : phone,
        });
      }
      onCreated();
    } catch (error) {
      console.error('Error creating members:', error);
    } finally {
      setSaving(false);
    }
  };

  const submitText = counted.length > 1 ? `${t('members.create.submit')} (${counted.length})` : t('members.create.submit');

  return (
    <Modal
      title={t('members.create.title')}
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
      <p className="create-hint">{t('members.create.multiHint', 'הקש Enter להוספת מתפלל נוסף')}</p>
      <div className="create-rows" ref={list}>
        {rows.map((row, index) => (
          <div key={row.id} className="create-row">
            <span className="create-row-number">{index + 1}</span>
            <div className="create-row-fields">
              <input
                data-field="firstName"
                value={row.firstName}
                placeholder={t('members.create.firstNamePlaceholder')}
                onChange={(e) => update(row.id, 'firstName', e.target.value)}
              />
              <input
                data-field="lastName"
                value={row.lastName}
                placeholder={t('members.create.lastNamePlaceholder')}
                onChange={(e) => update(row.id, 'lastName', e.target.value)}
              />
              <input
                data-field="phone"
                type="tel"
                dir="ltr"
                value={row.phone}
                placeholder="050-000-0000"
                onChange={(e) => update(row.id, 'phone', e.target.value)}
                onKeyDown={(e) => onPhoneKey(e, index)}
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
        <span>{t('members.create.addAnother', 'הוסף מתפלל נוסף')}</span>
      </button>
    </Modal>
  );
}
