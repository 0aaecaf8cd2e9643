// The week's purchases, one row per purchase grouped by buyer, with the toolbar's actions.
import { fullName, initials } from '../data/member-name';
import type { MemberWithPurchases } from '../data/types';
import { formatShekels } from '../widgets/format-shekels';
import {
  CameraIcon,
  CardIcon,
  CheckIcon,
  ClockIcon,
  DownloadIcon,
  FilterIcon,
  PencilIcon,
  SpinnerIcon,
} from '../widgets/icons';
import { isFullyPaid } from './week-figures';

export interface PurchasesTableProps {
  members: MemberWithPurchases[];
  totalMembers: number;
  totalMitzvot: number;
  totalAmount: number;
  onScan: () => void;
  onFilter: () => void;
  onExport: () => void;
  isExporting?: boolean;
  onEditPurchase: (memberId: number) => void;
  onMarkAsPaid: (memberId: number) => void;
}

const PAGE_SIZE = 10;

function BuyerRows({ buyer, onEditPurchase, onMarkAsPaid }: {
  buyer: MemberWithPurchases;
  onEditPurchase: (memberId: number) => void;
  onMarkAsPaid: (memberId: number) => void;
}) {
  const span = buyer.purchases.length;
  const paid = isFullyPaid(buyer);
  return (
    <>
      {buyer.purchases.map((purchase, index) => (
        <tr key={`${buyer.id}-${purchase.link_id}`} className={index === 0 ? 'member-first-row' : undefined}>
          {index === 0 ? (
            <td rowSpan={span}>
              <div className="table-member">
                <div className="table-member-avatar">{initials(buyer)}</div>
                <div className="table-member-info">
                  <span className="table-member-name">{fullName(buyer)}</span>
                  {buyer.phone ? <span className="table-member-phone">{buyer.phone}</span> : null}
                </div>
              </div>
            </td>
          ) : null}
          <td>
            <span className="table-mitzva-name">{purchase.mitzva_name}</span>
          </td>
          <td className="table-price">{formatShekels(purchase.bid_price ?? 0)}</td>
          <td>
            <span className={`table-status ${purchase.payment_status}`}>
              {purchase.payment_status === 'paid' ? <CheckIcon /> : <ClockIcon />}
              {purchase.payment_status === 'paid' ? 'שולם' : 'ממתין'}
            </span>
          </td>
          {index === 0 ? (
            <td rowSpan={span}>
              <div className="table-actions">
                <button type="button" className="table-action-btn" title="ערוך רכישות" onClick={() => onEditPurchase(buyer.id)}>
                  <PencilIcon />
                </button>
                <button
                  type="button"
                  className={`table-action-btn${paid ? ' paid' : ''}`}
                  title={paid ? 'סמן כלא שולם' : 'סמן כשולם'}
                  onClick={() => onMarkAsPaid(buyer.id)}
                >
                  <CardIcon />
                </button>
              </div>
            </td>
          ) : null}
        </tr>
      ))}
    </>
  );
}

export function PurchasesTable(props: PurchasesTableProps) {
  const { members, isExporting = false } = props;
  const count = members.length;
  const hasRows = members.some((buyer) => buyer.purchases.length > 0);
  return (
    <div className="table-container">
      <div className="table-toolbar">
        <div className="table-toolbar-right">
          <h2 className="table-title">רכישות השבוע</h2>
          <span className="table-count">
            {`${props.totalMembers} מתפללים • ${props.totalMitzvot} מצוות • ${formatShekels(props.totalAmount)}`}
          </span>
        </div>
        <div className="table-toolbar-left">
          <button type="button" className="table-filter-btn" onClick={props.onFilter}>
            <FilterIcon />
            סינון
          </button>
          <button
            type="button"
            className={`table-filter-btn export-btn${isExporting ? ' exporting' : ''}`}
            disabled={isExporting}
            onClick={props.onExport}
          >
            {isExporting ? (
              <span className="export-loading-icon">
                <SpinnerIcon />
              </span>
            ) : (
              <DownloadIcon />
            )}
            {isExporting ? 'מייצא...' : 'ייצוא'}
          </button>
          <button type="button" className="scan-btn" onClick={props.onScan}>
            <CameraIcon />
            התחל סריקה
          </button>
        </div>
      </div>
      <div className="data-table-wrapper">
        <table className="data-table">
          <thead>
            <tr>
              <th>מתפלל</th>
              <th>מצווה</th>
              <th>מחיר</th>
              <th>סטטוס</th>
              <th>פעולות</th>
            </tr>
          </thead>
          <tbody>
            {hasRows ? (
              members.map((buyer) => (
                <BuyerRows
                  key={buyer.id}
                  buyer={buyer}
                  onEditPurchase={props.onEditPurchase}
                  onMarkAsPaid={props.onMarkAsPaid}
                />
              ))
            ) : (
              <tr>
                <td className="table-empty-cell" colSpan={5}>
                  אין רכישות השבוע
                </td>
              </tr>
            )}
          </tbody>
        </table>
      </div>
      {count > 0 ? (
        <div className="table-pagination">
          <span className="pagination-info">{`מציג 1-${Math.min(count, PAGE_SIZE)} מתוך ${count} מתפללים`}</span>
          <div className="pagination-controls">
            <button type="button" className="pagination-btn">
              הקודם
            </button>
            <button type="button" className="pagination-btn active">
              1
            </button>
            {count > PAGE_SIZE ? (
              <button type="button" className="pagination-btn">
                2
              </button>
            ) : null}
            <button type="button" className="pagination-btn">
              הבא
            </button>
          </div>
        </div>
      ) : null}
    </div>
  );
}
