// The compact manual entry of a narrow window: first the member, then the mitzvot.
import type { Member, TicketWithPurchaser } from '../../data/types';
import { displayCode } from './code-routing';
import { memberFullName } from './manual-lookup';
import type { ManualEntry } from './use-manual-entry';

const LIST_SIZE = 6;

interface SideProps<T extends { id: number; code: string }> {
  entry: ManualEntry<T>;
  title: string;
  namePlaceholder: string;
  codePlaceholder: string;
  buttonText: string;
  describe: (record: T) => string;
  onChoose: (record: T) => void;
}

function MobileSide<T extends { id: number; code: string }>(props: SideProps<T>) {
  const { entry, describe, onChoose } = props;
  return (
    <div className="mobile-input-column">
      <h4 className="mobile-input-title">{props.title}</h4>
      <input
        className="mobile-input-field"
        placeholder={props.namePlaceholder}
        value={entry.name}
        onFocus={() => entry.setMode('name')}
        onChange={(event) => entry.setName(event.target.value)}
      />
      <input
        className="mobile-input-field"
        placeholder={props.codePlaceholder}
        value={entry.code}
        onFocus={() => entry.setMode('code')}
        onChange={(event) => entry.setCode(event.target.value)}
      />
      {entry.results.length > 0 && (
        <div className="mobile-search-results">
          {entry.results.slice(0, LIST_SIZE).map((record) => (
            <button type="button" key={record.id} className="mobile-search-result-item" onClick={() => onChoose(record)}>
              <span className="result-code">{displayCode(record.code)}</span>
              <span className="result-name">{describe(record)}</span>
            </button>
          ))}
        </div>
      )}
      {entry.preview && entry.results.length <= 1 && (
        <div className="mobile-preview found">{`✓ ${describe(entry.preview)}`}</div>
      )}
      <button
        type="button"
        className="mobile-select-btn"
        disabled={!entry.preview}
        onClick={() => entry.preview && onChoose(entry.preview)}
      >
        {props.buttonText}
      </button>
    </div>
  );
}

interface MobileManualEntryProps {
  memberEntry: ManualEntry<Member>;
  mitzvaEntry: ManualEntry<TicketWithPurchaser>;
  memberChosen: boolean;
  onSelectMember: (member: Member) => void;
  onAddMitzva: (mitzva: TicketWithPurchaser) => void;
}

export function MobileManualEntry(props: MobileManualEntryProps) {
  return (
    <div className="mobile-manual-input-view">
      <div className="mobile-input-columns">
        {props.memberChosen ? (
          <MobileSide
            entry={props.mitzvaEntry}
            title="בחירת מצווה"
            namePlaceholder="שם מצווה..."
            codePlaceholder="קוד מצווה..."
            buttonText="הוסף לסל"
            describe={(mitzva) => mitzva.name}
            onChoose={props.onAddMitzva}
          />
        ) : (
          <MobileSide
            entry={props.memberEntry}
            title="בחירת מתפלל"
            namePlaceholder="שם מתפלל..."
            codePlaceholder="קוד מתפלל..."
            buttonText="בחר מתפלל"
            describe={memberFullName}
            onChoose={props.onSelectMember}
          />
        )}
      </div>
    </div>
  );
}
