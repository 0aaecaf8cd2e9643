// The four mode cards of the label printing screen.
import type { ReactNode } from 'react';
import type { PrintMode } from './label-items';
import { LayersIcon, PeopleIcon, PrinterIcon, StarIcon } from './print-icons';

interface ModeCardsProps {
  mode: PrintMode;
  onModeChange: (mode: PrintMode) => void;
  membersCount: number;
  mitzvotCount: number;
  printersLoading: boolean;
  printerCount: number;
  chosenPrinter: string;
}

const LONG_PRINTER_NAME = 15;

function printerLine(loading: boolean, count: number, chosen: string): string {
  if (loading) return 'טוען...';
  if (count === 0) return 'לא נמצאו מדפסות';
  return chosen || 'בחר מדפסת';
}

export function ModeCards(props: ModeCardsProps) {
  const { mode, onModeChange } = props;
  const printerText = printerLine(props.printersLoading, props.printerCount, props.chosenPrinter);
  const cards: { id: PrintMode; title: string; line: ReactNode; icon: ReactNode }[] = [
    { id: 'members', title: 'מתפללים', line: `${props.membersCount} רשומים`, icon: <PeopleIcon /> },
    { id: 'mitzvot', title: 'מצוות', line: `${props.mitzvotCount} מצוות`, icon: <StarIcon /> },
    { id: 'combined', title: 'משולב', line: 'מתפללים + מצוות', icon: <LayersIcon /> },
    {
      id: 'printer',
      title: 'הגדרות מדפסת',
      line: (
        <span className={printerText.length > LONG_PRINTER_NAME ? 'text-dynamic-small' : undefined} dir="auto">
          {printerText}
        </span>
      ),
      icon: <PrinterIcon />,
    },
  ];
  return (
    <div className="print-mode-cards">
      {cards.map((card) => (
        <button
          type="button"
          key={card.id}
          className={`print-mode-card ${card.id}${mode === card.id ? ' active' : ''}`}
          onClick={() => onModeChange(card.id)}
        >
          <span className="print-mode-icon">{card.icon}</span>
          <span className="print-mode-text">
            <span className="print-mode-title">{card.title}</span>
            <span className="print-mode-line">{card.line}</span>
          </span>
        </button>
      ))}
    </div>
  );
}
