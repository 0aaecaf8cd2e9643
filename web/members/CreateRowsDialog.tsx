// The shell of the "create several" dialogs: numbered rows of fields, Enter in a row's last
// field adds a row, the submit creates every complete row one after the other.
import { useEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { CrossIcon, PlusIcon } from './icons';
import { Modal, ModalButtons } from './Modal';

export interface CreateRow {
  id: string;
}

export interface CreateRowsTexts {
  title: string;
  submit: string;
  hint: string;
  addAnother: string;
  /** Shown when no row is complete. */
  nothingToCreate: string;
  /** The console line of a failed creation. */
  failureLine: string;
}

export interface CreateRowsDialogProps<Row extends CreateRow> {
  texts: CreateRowsTexts;
  emptyRow: () => Row;
  complete: (row: Row) => boolean;
  createOne: (row: Row) => Promise<void>;
  /** The `data-field` of the input that takes the focus in a new row. */
  firstField: string;
  fieldsClassName?: string;
  /** A row's inputs; `onEnter` belongs on the field where Enter adds the next row. */
  renderFields: (row: Row, update: (field: keyof Row, value: string) => void, onEnter: (event: KeyboardEvent) => void) => ReactNode;
  onClose: () => void;
  onCreated: () => void;
}

/** Mounted anew at each opening. */
export function CreateRowsDialog<Row extends CreateRow>({
  texts,
  emptyRow,
  complete,
  createOne,
  firstField,
  fieldsClassName,
  renderFields,
  onClose,
  onCreated,
}: CreateRowsDialogProps<Row>) {
  const { t } = useTranslation();
  const [rows, setRows] = useState<Row[]>(() => [emptyRow()]);
  const [saving, setSaving] = useState(false);
  const list = useRef<HTMLDivElement>(null);

  // Counts the rows added; each addition (and the mount) puts the focus in the last row.
  const [added, setAdded] = useState(0);

  useEffect(() => {
    const inputs = list.current?.querySelectorAll<HTMLInputElement>(`input[data-field="${firstField}"]`);
    inputs?.[inputs.length - 1]?.focus();
  }, [added, firstField]);

  const addRow = () => {
    setRows((current) => [...current, emptyRow()]);
    setAdded((count) => count + 1);
  };

  const update = (id: string, field: keyof Row, value: string) =>
    setRows((current) => current.map((row) => (row.id === id ? { ...row, [field]: value } : row)));

  const onEnter = (event: KeyboardEvent, index: number) => {
    if (event.key !== 'Enter' || event.shiftKey) return;
    event.preventDefault();
    if (index === rows.length - 1 && complete(rows[index])) addRow();
  };

  const counted = rows.filter(complete);

  const save = async () => {
    if (counted.length === 0) {
      alert(texts.nothingToCreate);
      return;
    }
    setSaving(true);
    try {
      for (const row of counted) await createOne(row);
      onCreated();
    } catch (error) {
      console.error(texts.failureLine, error);
    } finally {
      setSaving(false);
    }
  };

  const submitText = counted.length > 1 ? `${texts.submit} (${counted.length})` : texts.submit;

  return (
    <Modal
      title={texts.title}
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
      <p className="create-hint">{texts.hint}</p>
      <div className="create-rows" ref={list}>
        {rows.map((row, index) => (
          <div key={row.id} className="create-row">
            <span className="create-row-number">{index + 1}</span>
            <div className={fieldsClassName ? `create-row-fields ${fieldsClassName}` : 'create-row-fields'}>
              {renderFields(
                row,
                (field, value) => update(row.id, field, value),
                (event) => onEnter(event, index),
              )}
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
        <span>{texts.addAnother}</span>
      </button>
    </Modal>
  );
}
