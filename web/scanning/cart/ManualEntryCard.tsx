// The entry card: a member and a mitzva chosen by typing a code or a name.
import type { KeyboardEvent } from 'react';
import type { Member, TicketWithPurchaser } from '../../data/types';
import { displayCode } from './code-routing';
import { memberFullName } from './manual-lookup';
import type { ManualEntry } from './use-manual-entry';

const NBSP = '\u00a0';
const LIST_SIZE = 5;

interface ColumnProps<T extends { id: number; code: string }> {
  entry: ManualEntry<T>;
  nameLabel: string;
  codeLabel: string;
  buttonText: string;
  disabled: boolean;
  describe: (record: T) => string;
  onChoose: (record: T) => void;
}

function EntryColumn<T extends { id: number; code: string }>({
  entry,
  nameLabel,
  codeLabel,
  buttonText,
  disabled,
  describe,
  onChoose,
}: ColumnProps<T>) {
  const chooseOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && entry.preview && !disabled) onChoose(entry.preview);
  };
  const typed = entry.code.trim() !== '' || entry.name.trim() !== '';
  let previewClass = 'preview-name';
  if (entry.preview) previewClass += ' found';
  else if (typed) previewClass += ' not-found';
  return (
    <div className="input-column">
      <label className="input-label">
        {nameLabel}
        <input
          className="code-input-small name-input"
          placeholder="הקלד שם..."
          value={entry.name}
          disabled={disabled}
          onFocus={() => entry.setMode('name')}
          onChange={(event) => entry.setName(event.target.value)}
          onKeyDown={chooseOnEnter}
        />
      </label>
      <label className="input-label">
        {codeLabel}
        <input
          className="code-input-small"
          placeholder="1, 2, 3..."
          value={entry.code}
          disabled={disabled}
          onFocus={() => entry.setMode('code')}
          onChange={(event) => entry.setCode(event.target.value)}
          onKeyDown={chooseOnEnter}
        />
      </label>
      {entry.results.length > 1 ? (
        <div className="search-results-list">
          {entry.results.slice(0, LIST_SIZE).map((record) => (
            <button type="button" key={record.id} className="search-result-item" onClick={() => onChoose(record)}>
              <span className="result-code">{displayCode(record.code)}</span>
              <span className="result-name">{describe(record)}</span>
            </button>
          ))}
          {entry.results.length > LIST_SIZE && (
            <div className="search-results-more">{`+${entry.results.length - LIST_SIZE} נוספים...`}</div>
          )}
        </div>
      ) : (
        <div className={previewClass}>
          {entry.preview ? `✓ ${describe(entry.preview)}` : typed ? 'לא נמצא' : NBSP}
        </div>
      )}
      <button
        type="button"
        className="input-btn-small input-btn-full"
        disabled={!entry.preview || disabled}
        onClick={() => entry.preview && onChoose(entry.preview)}
      >
        {buttonText}
      </button>
    </div>
  );
}

interface ManualEntryCardProps {
  memberEntry: ManualEntry<Member>;
  mitzvaEntry: ManualEntry<TicketWithPurchaser>;
  memberChosen: boolean;
  onSelectMember: (member: Member) => void;
  onAddMitzva: (mitzva: TicketWithPurchaser) => void;
}

export function ManualEntryCard({ memberEntry, mitzvaEntry, memberChosen, onSelectMember, onAddMitzva }: ManualEntryCardProps) {
  return (
    <div className="manual-input-card">
      <h4 className="input-title">או הזן ידנית:</h4>
      <div className="input-columns">
        <EntryColumn
          entry={memberEntry}
          nameLabel="שם מתפלל:"
          codeLabel="קוד מתפלל:"
          buttonText="בחר"
          disabled={false}
          describe={memberFullName}
          onChoose={onSelectMember}
        />
        <div className="input-column-divider" />
        <EntryColumn
          entry={mitzvaEntry}
          nameLabel="שם מצווה:"
          codeLabel="קוד מצווה:"
          buttonText="הוסף"
          disabled={!memberChosen}
          describe={(mitzva) => mitzva.name}
          onChoose={onAddMitzva}
        />
      </div>
    </div>
  );
}
