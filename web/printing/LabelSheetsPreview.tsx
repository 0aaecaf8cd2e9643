// The preview of the label printing screen: the sheets of the job with the used cells, the
// labels in their cells and the label picked up for a move.
import { LabelSheet } from './label-sheet';
import { itemAtCell, sheetCount } from './label-items';
import type { LabelItem, LabelMoves } from './label-pdf';
import { LabelMock } from './LabelMock';
import { CheckIcon } from './print-icons';

interface LabelSheetsPreviewProps {
  items: LabelItem[];
  used: number;
  start: number;
  moves: LabelMoves;
  pendingMove: number | null;
  onCellClick: (cell: number) => void;
}

export function LabelSheetsPreview({ items, used, start, moves, pendingMove, onCellClick }: LabelSheetsPreviewProps) {
  const sheets = sheetCount(items.length, start, moves);
  return (
    <div className="labels-sheets">
      {Array.from({ length: sheets }, (_, s) => (
        <div className="labels-sheet-block" key={s}>
          {sheets > 1 && (
            <div className="labels-sheet-pill">
              עמוד {s + 1} מתוך {sheets}
            </div>
          )}
          <div className="labels-sheet">
            {Array.from({ length: LabelSheet.totalLabels }, (_, k) => {
              const cell = s * LabelSheet.totalLabels + k + 1;
              if (cell <= used) {
                return (
                  <div key={cell} className="labels-cell used" title="תא נוצל">
                    <CheckIcon size={16} />
                  </div>
                );
              }
              const index = itemAtCell(cell, items.length, start, moves);
              if (index !== undefined) {
                const item = items[index];
                const picked = pendingMove === index;
                return (
                  <div
                    key={cell}
                    className={`labels-cell filled${picked ? ' picked' : ''}`}
                    title={`${item.name} - לחץ להזיז`}
                    data-cell={cell}
                    onClick={() => onCellClick(cell)}
                  >
                    <LabelMock name={item.name} isMitzva={item.isMitzva} />
                  </div>
                );
              }
              return (
                <div
                  key={cell}
                  className="labels-cell free"
                  title={pendingMove !== null ? 'לחץ להעביר לכאן' : `תא ${cell}`}
                  data-cell={cell}
                  onClick={() => onCellClick(cell)}
                >
                  {cell}
                </div>
              );
            })}
          </div>
        </div>
      ))}
    </div>
  );
}
