// The side panel of the label printing screen: the memory card, the member and mitzva lists and
// the printer choice.
import { fullName } from '../data/member-name';
import type { Member, Ticket } from '../data/types';
import { LabelSheet } from './label-sheet';
import type { PrintMode } from './label-items';
import { nextCell } from './label-memory';
import type { Printer } from './printers';
import { WarningIcon } from './print-icons';

interface PrinterState {
  printers: Printer[];
  chosen: string;
  loading: boolean;
  pick: (name: string) => void;
}

interface SelectionPanelProps {
  mode: PrintMode;
  used: number;
  onContinue: () => void;
  members: Member[];
  mitzvot: Ticket[];
  chosenMembers: ReadonlySet<number>;
  chosenMitzvot: ReadonlySet<number>;
  onToggleMember: (id: number) => void;
  onToggleMitzva: (id: number) => void;
  onAllMembers: () => void;
  onNoMembers: () => void;
  onAllMitzvot: () => void;
  onNoMitzvot: () => void;
  printers: PrinterState;
}

interface ChoiceListProps {
  title: string;
  rows: { id: number; name: string }[];
  chosen: ReadonlySet<number>;
  onToggle: (id: number) => void;
  onAll: () => void;
  onNone: () => void;
}

function ChoiceList({ title, rows, chosen, onToggle, onAll, onNone }: ChoiceListProps) {
  const count = rows.filter((row) => chosen.has(row.id)).length;
  return (
    <div className="print-panel-card">
      <div className="print-panel-card-head">
        <h3>
          {title} ({count}/{rows.length})
        </h3>
        <div className="print-panel-card-actions">
          <button type="button" onClick={onAll}>
            בחר הכל
          </button>
          <button type="button" onClick={onNone}>
            נקה
          </button>
        </div>
      </div>
      <div className="print-choice-list">
        {rows.map((row) => (
          <div
            key={row.id}
            className={`print-choice-row${chosen.has(row.id) ? ' chosen' : ''}`}
            onClick={() => onToggle(row.id)}
          >
            <span className="print-choice-box">{chosen.has(row.id) ? '✓' : ''}</span>
            <span className="print-choice-name">{row.name}</span>
          </div>
        ))}
      </div>
    </div>
  );
}

function PrinterCard({ printers, chosen, loading, pick }: PrinterState) {
  return (
    <div className="print-panel-card">
      <h3>הגדרות מדפסת</h3>
      {loading ? (
        <div className="print-printers-note">טוען מדפסות...</div>
      ) : printers.length === 0 ? (
        <div className="print-printers-empty">
          <WarningIcon />
          <div>לא נמצאו מדפסות</div>
          <div>אנא וודא שהמדפסת מחוברת ומופעלת</div>
        </div>
      ) : (
        <>
          <div className="print-printers-note">בחר מדפסת:</div>
          <div className="print-printer-list">
            {printers.map((printer, index) => (
              <div
                key={`${printer.name}-${index}`}
                className={`print-printer-row${printer.name === chosen ? ' chosen' : ''}`}
                onClick={() => pick(printer.name)}
              >
                <span className="print-choice-box">{printer.name === chosen ? '✓' : ''}</span>
                <span className="printer-item-name" dir="ltr">
                  {printer.name || 'מדפסת ללא שם'}
                </span>
                {printer.is_default && <span className="print-default-badge">ברירת מחדל</span>}
              </div>
            ))}
          </div>
        </>
      )}
    </div>
  );
}

export function SelectionPanel(props: SelectionPanelProps) {
  const { mode, used } = props;
  return (
    <aside className="print-selection-panel">
      {used > 0 && (
        <div className="print-memory-card">
          <div className="print-memory-title">זיכרון מיקומים</div>
          <div className="print-memory-subtitle">המשך מההדפסה האחרונה</div>
          <div className="print-memory-row">
            <span>מיקום אחרון:</span>
            <span>תא {used}</span>
          </div>
          <div className="print-memory-row">
            <span>פנויים בדף:</span>
            <span>{LabelSheet.totalLabels - used} מדבקות</span>
          </div>
          <button type="button" className="print-memory-continue" onClick={props.onContinue}>
            המשך מתא {nextCell(used)}
          </button>
        </div>
      )}
      {(mode === 'members' || mode === 'combined') && (
        <ChoiceList
          title="מתפללים"
          rows={props.members.map((m) => ({ id: m.id, name: fullName(m) }))}
          chosen={props.chosenMembers}
          onToggle={props.onToggleMember}
          onAll={props.onAllMembers}
          onNone={props.onNoMembers}
        />
      )}
      {(mode === 'mitzvot' || mode === 'combined') && (
        <ChoiceList
          title="מצוות"
          rows={props.mitzvot.map((t) => ({ id: t.id, name: t.name }))}
          chosen={props.chosenMitzvot}
          onToggle={props.onToggleMitzva}
          onAll={props.onAllMitzvot}
          onNone={props.onNoMitzvot}
        />
      )}
      {mode === 'printer' && <PrinterCard {...props.printers} />}
    </aside>
  );
}
