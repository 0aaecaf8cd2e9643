// The shell of the "create several" dialogs: numbered rows of fields, Enter in a row's last
// field adds a row, the submit creates every complete row one after the other. When the service
// refuses a row, the rows created before it are kept (shown, no longer editable) and the next
// submit creates only the others.
import { useEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { createRowsInOrder } from './excel/import-run';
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
  const [created, setCreated] = useState<ReadonlySet<string>>(() => new Set());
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

  const counted = rows.filter((row) => complete(row) && !created.has(row.id));

  const save = async () => {
    if (counted.length === 0) {
      // Every complete row was created, the last one on the service only (its local write failed).
      if (created.size > 0) onCreated();
      else alert(texts.nothingToCreate);
      return;
    }
    setSaving(true);
    const result = await createRowsInOrder(counted, createOne, () => {});
    if (result.failure) {
      console.error(texts.failureLine, result.failure.error);
      const done = counted.slice(0, result.created).map((row) => row.id);
      setCreated((before) => new Set([...before, ...done]));
    } else {
      onCreated();
    }
    setSaving(false);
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
          <div key={row.id} className={created.has(row.id) ? 'create-row created' : 'create-row'}>
            <span className="create-row-number">{index + 1}</span>
            <fieldset
              className={fieldsClassName ? `create-row-fields ${fieldsClassName}` : 'create-row-fields'}
              disabled={created.has(row.id)}
            >
              {renderFields(
                row,
                (field, value) => update(row.id, field, value),
                (event) => onEnter(event, index),
              )}
            </fieldset>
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
