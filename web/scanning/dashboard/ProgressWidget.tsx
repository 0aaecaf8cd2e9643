import { formatShekels } from './format-shekels';

export interface ProgressWidgetProps {
  totalAmount: number;
  paidAmount: number;
}

// Collection progress: the share of the total that has been paid.
export function ProgressWidget({ totalAmount, paidAmount }: ProgressWidgetProps) {
  const percent = totalAmount === 0 ? 0 : Math.round((paidAmount / totalAmount) * 100);
  return (
    <div className="widget progress-widget">
      <h3 className="widget-title">התקדמות גבייה</h3>
      <div className="progress-widget__percent">{percent}% נגבה</div>
      <div className="progress-widget__amounts">
        {formatShekels(paidAmount)} / {formatShekels(totalAmount)}
      </div>
      <div className="progress-widget__bar">
        <div className="progress-widget__fill" style={{ width: `${percent}%` }} />
      </div>
      <div className="progress-widget__figures">
        <div>
          <strong>{formatShekels(paidAmount)}</strong>
          <span>נגבה</span>
        </div>
        <div>
          <strong>{formatShekels(totalAmount - paidAmount)}</strong>
          <span>חסר</span>
        </div>
      </div>
    </div>
  );
}
