// How much of the money owed has been collected.
import { formatShekels } from './format-shekels';
import { DocumentIcon } from './icons';

export interface ProgressWidgetProps {
  totalAmount: number;
  paidAmount: number;
}

/** The collected share in whole percent, halves rounded up; 0 when nothing is owed. */
export function collectedPercent(totalAmount: number, paidAmount: number): number {
  return totalAmount > 0 ? Math.round((paidAmount / totalAmount) * 100) : 0;
}

export function ProgressWidget({ totalAmount, paidAmount }: ProgressWidgetProps) {
  const percent = collectedPercent(totalAmount, paidAmount);
  return (
    <div className="progress-widget">
      <h3 className="widget-title">
        <DocumentIcon />
        התקדמות גבייה
      </h3>
      <div className="progress-bar-container">
        <div className="progress-bar-header">
          <span>{`${percent}% נגבה`}</span>
          <span>{`${formatShekels(paidAmount)} / ${formatShekels(totalAmount)}`}</span>
        </div>
        <div className="progress-bar">
          <div className="progress-fill" style={{ width: `${percent}%` }} />
        </div>
      </div>
      <div className="progress-stats">
        <div className="progress-stat">
          <div className="progress-stat-value">{formatShekels(paidAmount)}</div>
          <div className="progress-stat-label">נגבה</div>
        </div>
        <div className="progress-stat">
          <div className="progress-stat-value">{formatShekels(totalAmount - paidAmount)}</div>
          <div className="progress-stat-label">חסר</div>
        </div>
      </div>
    </div>
  );
}
