import { initials } from '../../data/member-name';
import type { WeekKey } from '../../data/week-dates';
import { formatShekels } from '../../widgets/format-shekels';
import {
  collectionPercent,
  isEmptyWeek,
  isHolidayWeek,
  type ArchiveWeek,
  type MemberGroup,
} from './archive-model';
import {
  CheckCircleIcon,
  CheckIcon,
  ChevronDownIcon,
  ClockIcon,
  DocumentIcon,
  DownloadIcon,
  PencilIcon,
  SendIcon,
} from './archive-icons';

export interface ArchiveWeekCardProps {
  week: ArchiveWeek;
  isOpen: boolean;
  onToggle: () => void;
  onSendReminder: (memberId: number, week: WeekKey) => void;
  onEditPurchase?: (memberId: number, week: WeekKey) => void;
}

/** "YYYY-MM-DD" as a local calendar day, written out in Hebrew. */
function longDate(text: string): string {
  const [year, month, day] = text.split('-').map(Number);
  return new Date(year, month - 1, day).toLocaleDateString('he-IL', {
    weekday: 'long',
    day: 'numeric',
    month: 'long',
    year: 'numeric',
  });
}

function dateLine(week: ArchiveWeek): string {
  if (week.shabbat_date) return longDate(week.shabbat_date);
  if (isEmptyWeek(week)) return 'טרם נקבע';
  return `שבוע ${week.week_number}, ${week.year}`;
}

function Initials({ group }: { group: MemberGroup }) {
  return <span className="archive-initials">{initials(group)}</span>;
}

// One week of the archive: its figures in the header, and when open the buyers who owe and the
// table of all its buyers. The reminder and edit buttons name this card's week.
export function ArchiveWeekCard({ week, isOpen, onToggle, onSendReminder, onEditPurchase }: ArchiveWeekCardProps) {
  const holiday = isHolidayWeek(week);
  const empty = isEmptyWeek(week);
  const percent = collectionPercent(week);
  const key: WeekKey = { week_number: week.week_number, year: week.year };
  const owing = week.memberGroups.filter((group) => !group.allPaid);
  const tile = empty ? 'empty' : holiday ? 'holiday' : 'regular';

  return (
    <div className={`archive-card${isOpen ? ' archive-card--open' : ''}${empty ? ' archive-card--empty' : ''}`}>
      <div className="archive-card__header" onClick={onToggle}>
        <div className={`archive-card__tile archive-card__tile--${tile}`}>
          {holiday ? <CheckCircleIcon size={22} /> : <DocumentIcon size={22} />}
        </div>
        <div className="archive-card__heading">
          <h3>{week.parasha_name_he ? `פרשת ${week.parasha_name_he}` : `שבוע ${week.week_number}`}</h3>
          <span className="archive-card__date">{dateLine(week)}</span>
        </div>
        <div className="archive-card__figures">
          <div className="archive-card__figure">
            <strong>{week.mitzvotCount}</strong>
            <span>מצוות</span>
          </div>
          <div className="archive-card__figure">
            <strong>{week.membersCount}</strong>
            <span>קונים</span>
          </div>
          <div className="archive-card__figure archive-card__figure--money">
            <strong>{formatShekels(week.totalAmount)}</strong>
            <span>סה"כ</span>
          </div>
        </div>
        <div className="archive-card__collection">
          <div className="archive-card__collection-label">
            <span>גבייה</span>
            <span>{percent}%</span>
          </div>
          <div className="archive-card__bar">
            <div className="archive-card__bar-fill" style={{ width: `${percent}%` }} />
          </div>
        </div>
        <button type="button" className="archive-card__chevron" aria-expanded={isOpen}>
          <span className={`transition-rotate${isOpen ? ' rotate-180' : ''}`}>
            <ChevronDownIcon />
          </span>
        </button>
      </div>

      {isOpen && (
        <div className="archive-card__content">
          {owing.length > 0 && (
            <section className="archive-owing">
              <div className="archive-owing__header">
                <ClockIcon />
                <span>ממתינים לתשלום</span>
                <span className="archive-owing__count">{week.unpaidCount}</span>
                <span className="archive-owing__sum">{formatShekels(week.totalAmount - week.paidAmount)}</span>
              </div>
              {owing.map((group) => (
                <div key={group.memberId} className="archive-owing__row">
                  <Initials group={group} />
                  <div className="archive-owing__buyer">
                    <span className="archive-owing__name">{group.memberName}</span>
                    <span className="archive-owing__mitzvot">
                      {group.mitzvot
                        .filter((row) => row.payment_status !== 'paid')
                        .map((row) => row.name)
                        .join(', ')}
                    </span>
                  </div>
                  <span className="archive-owing__amount">{formatShekels(group.unpaidAmount)}</span>
                  <button
                    type="button"
                    className="archive-icon-btn archive-owing__remind"
                    title="שלח תזכורת"
                    onClick={() => onSendReminder(group.memberId, key)}
                  >
                    <SendIcon />
                  </button>
                </div>
              ))}
            </section>
          )}

          {week.memberGroups.length > 0 ? (
            <section className="archive-purchases">
              <div className="archive-purchases__heading">
                <div>
                  <h4>רכישות השבוע</h4>
                  <span className="archive-purchases__count">
                    {`${week.membersCount} מתפללים • ${week.mitzvotCount} מצוות`}
                  </span>
                </div>
                <button type="button" className="archive-outline-btn archive-outline-btn--small">
                  <DownloadIcon />
                  ייצוא
                </button>
              </div>
              <table className="archive-table">
                <thead>
                  <tr>
                    <th>מתפלל</th>
                    <th>מצוות</th>
                    <th>סה"כ</th>
                    <th>סטטוס</th>
                    <th>פעולות</th>
                  </tr>
                </thead>
                <tbody>
                  {week.memberGroups.map((group) => (
                    <tr key={group.memberId}>
                      <td>
                        <div className="archive-table__buyer">
                          <Initials group={group} />
                          <div>
                            <div className="archive-table__name">{group.memberName}</div>
                            <div className="archive-table__phone">{group.phone ?? ''}</div>
                          </div>
                        </div>
                      </td>
                      <td>
                        <div className="archive-table__tags">
                          {group.mitzvot.map((row) => (
                            <span key={row.link_id ?? row.id} className="archive-tag">
                              {row.name}
                            </span>
                          ))}
                        </div>
                      </td>
                      <td className="archive-table__total">{formatShekels(group.totalPrice)}</td>
                      <td>
                        {group.allPaid ? (
                          <span className="archive-status archive-status--paid">
                            <CheckIcon size={14} />
                            שולם
                          </span>
                        ) : (
                          <span className="archive-status archive-status--waiting">
                            <ClockIcon size={14} />
                            ממתין
                          </span>
                        )}
                      </td>
                      <td>
                        <div className="archive-table__actions">
                          <button
                            type="button"
                            className="archive-icon-btn"
                            title="ערוך"
                            onClick={() => onEditPurchase?.(group.memberId, key)}
                          >
                            <PencilIcon />
                          </button>
                          <button type="button" className="archive-icon-btn" title="קבלה">
                            <DocumentIcon size={16} />
                          </button>
                        </div>
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </section>
          ) : (
            <p className="archive-card__no-purchases">אין רכישות בשבוע זה</p>
          )}

          {week.unpaidCount === 0 && week.totalAmount > 0 && (
            <p className="archive-card__all-paid">
              <CheckIcon />
              כל התשלומים התקבלו בשבוע זה
            </p>
          )}
        </div>
      )}
    </div>
  );
}
