// The import dialog of the members and mitzvot screens: pick a workbook, preview its rows,
// create them one by one, then report.
import { useRef, useState, type DragEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { fullName } from '../../data/member-name';
import { createMemberInTurn, createMitzvaInTurn } from '../creation-turn';
import { CheckIcon, UploadIcon } from '../icons';
import { importMembersFromExcel, importMitzvotFromExcel } from './excel-transfer';
import { ImportFileProblem, type MemberImportRow, type MitzvaImportRow } from './import-rows';
import { createRowsInOrder } from './import-run';
import { fileProblemText, numericPhoneText, partialImportText } from './import-texts';

export type ImportForm = 'members' | 'mitzvot';
type ImportRow = MemberImportRow | MitzvaImportRow;

export interface ExcelImportDialogProps {
  isOpen: boolean;
  onClose: () => void;
  form: ImportForm;
  /** Called at the end of a full import, also when the dialog was closed meanwhile. */
  onImportComplete: () => void;
}

const PREVIEW_ROWS = 5;
const EXCEL_NAME = /\.(xlsx|xls)$/;

const rowName = (row: ImportRow) => ('name' in row ? row.name : fullName(row));

function createRow(row: ImportRow): Promise<void> {
  if ('name' in row) {
    return createMitzvaInTurn({
      name: row.name,
      price: Number.isNaN(row.price) ? 0 : row.price,
      notes: row.notes,
      availableOnHolidays: row.availableOnHolidays,
      holidaysOnly: row.holidaysOnly,
    });
  }
  return createMemberInTurn(row);
}

export function ExcelImportDialog({ isOpen, onClose, form, onImportComplete }: ExcelImportDialogProps) {
  const { t } = useTranslation();
  const key = (name: string) => t(`${form}.import.${name}`);
  const [rows, setRows] = useState<ImportRow[]>([]);
  const [progress, setProgress] = useState(0);
  const [importing, setImporting] = useState(false);
  const [success, setSuccess] = useState(false);
  const [createdCount, setCreatedCount] = useState(0);
  const [notice, setNotice] = useState('');
  const [dragging, setDragging] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);
  // A closed dialog stops showing a running import, which still goes on to its end.
  const session = useRef(0);

  if (!isOpen) return null;

  const reset = () => {
    session.current += 1;
    setRows([]);
    setProgress(0);
    setImporting(false);
    setSuccess(false);
    setCreatedCount(0);
    setNotice('');
    setDragging(false);
  };

  const close = () => {
    reset();
    onClose();
  };

  const readFile = async (file: File) => {
    setNotice('');
    try {
      const read = form === 'members' ? await importMembersFromExcel(file) : await importMitzvotFromExcel(file);
      setRows(read);
      setCreatedCount(0);
    } catch (error) {
      if (error instanceof ImportFileProblem) {
        setNotice(fileProblemText(error.problem, error.missingColumns));
        return;
      }
      console.error('Error reading Excel file:', error);
      alert(key('error'));
    }
  };

  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDragging(false);
    const file = event.dataTransfer.files[0];
    if (file && EXCEL_NAME.test(file.name)) void readFile(file);
  };

  const runImport = async () => {
    const mine = session.current;
    const live = () => session.current === mine;
    const toCreate = rows;
    setProgress(0);
    setNotice('');
    setImporting(true);
    const result = await createRowsInOrder(toCreate, createRow, (done) => {
      if (live()) setProgress(Math.round((done / toCreate.length) * 100));
    });
    if (!result.failure) {
      if (live()) {
        setCreatedCount((before) => before + result.created);
        setImporting(false);
        setSuccess(true);
      }
      onImportComplete();
      return;
    }
    const { error, row, rowNumber } = result.failure;
    console.error(form === 'members' ? 'Error importing members:' : 'Error importing mitzvot:', error);
    alert(`${t('common.error')}: ${String(error)}`);
    if (!live()) return;
    setCreatedCount((before) => before + result.created);
    setRows(result.remaining);
    if (result.created > 0) {
      setNotice(partialImportText(result.created, rowNumber, rowName(row), result.remaining.length));
    }
    setImporting(false);
  };

  const numericPhones = rows.flatMap((row, index) => ('phoneFromNumber' in row && row.phoneFromNumber ? [index + 1] : []));
  const shownCount = Math.round((progress / 100) * rows.length);
  const toImportKey = form === 'members' ? 'membersToImport' : 'mitzvotToImport';
  const importedKey = form === 'members' ? 'membersImported' : 'mitzvotImported';

  let body;
  if (success) {
    body = (
      <div className="import-step import-success">
        <div className="import-success-icon">
          <CheckIcon />
        </div>
        <h2>{key('success')}</h2>
        <p>
          {createdCount} {key(importedKey)}
        </p>
        <button type="button" className="btn btn-primary" onClick={close}>
          {t('common.close')}
        </button>
      </div>
    );
  } else if (importing) {
    body = (
      <div className="import-step import-progress">
        <h2>{key('importing')}</h2>
        <div className="import-progress-bar">
          <div className="import-progress-fill" style={{ width: `${progress}%` }} />
        </div>
        <p>
          {progress}% - {shownCount} / {rows.length}
        </p>
      </div>
    );
  } else if (rows.length > 0) {
    body = (
      <div className="import-step import-preview">
        <h2>{key('preview')}</h2>
        <p className="import-hint">{key('previewHint')}</p>
        {notice && <p className="import-notice">{notice}</p>}
        <div className="import-preview-box">
          <div className="import-preview-heading">
            <span>{key(toImportKey)}</span>
            <span className="import-count-badge">{rows.length}</span>
          </div>
          <ul className="import-preview-list">
            {rows.slice(0, PREVIEW_ROWS).map((row, index) => (
              <li key={index} className="import-preview-row">
                <span className="import-row-number">{index + 1}</span>
                <span>{rowName(row)}</span>
              </li>
            ))}
            {rows.length > PREVIEW_ROWS && (
              <li className="import-preview-more">
                +{rows.length - PREVIEW_ROWS} {key('more')}
              </li>
            )}
          </ul>
        </div>
        {numericPhones.length > 0 && <p className="import-notice">{numericPhoneText(numericPhones)}</p>}
        <div className="import-actions">
          <button type="button" className="btn btn-primary" onClick={() => void runImport()}>
            {key('confirm')} ({rows.length})
          </button>
          <button
            type="button"
            className="btn btn-secondary"
            onClick={() => {
              setRows([]);
              setNotice('');
            }}
          >
            {t('common.cancel')}
          </button>
        </div>
      </div>
    );
  } else {
    body = (
      <div className="import-step import-pick">
        <h2>{key('title')}</h2>
        <p className="import-hint">{key('hint')}</p>
        <div
          className={`import-dropzone${dragging ? ' dragging' : ''}`}
          onClick={() => fileInput.current?.click()}
          onDragOver={(event) => {
            event.preventDefault();
            setDragging(true);
          }}
          onDragLeave={() => setDragging(false)}
          onDrop={onDrop}
        >
          <UploadIcon className="import-dropzone-icon" />
          <p>{key('dropzone')}</p>
          <p className="import-dropzone-hint">{key('dropzoneHint')}</p>
        </div>
        <input
          ref={fileInput}
          type="file"
          accept=".xlsx,.xls"
          className="import-file-input"
          onChange={(event) => {
            const file = event.target.files?.[0];
            event.target.value = '';
            if (file) void readFile(file);
          }}
        />
        {notice && <p className="import-notice import-problem">{notice}</p>}
        <button type="button" className="btn btn-secondary" onClick={close}>
          {t('common.cancel')}
        </button>
      </div>
    );
  }

  return (
    <div className="import-modal-overlay" onClick={close}>
      <div className="import-modal" role="dialog" onClick={(event) => event.stopPropagation()}>
        {body}
      </div>
    </div>
  );
}
