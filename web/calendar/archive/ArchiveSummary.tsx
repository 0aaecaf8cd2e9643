import { useEffect, useState } from 'react';
import { ReminderModal } from '../../email/ReminderModal';
import { ProgressWidget } from '../../widgets/ProgressWidget';
import type { UnpaidMember } from '../../email/reminder-types';
import { UnpaidWidget } from '../../widgets/UnpaidWidget';
import { owingBuyers, type ArchiveWeek } from './archive-model';

const RESULT_SHOWN_MS = 3000;

/** The short report after reminders went out; null when nothing was tried. */
export function reminderResultText(sent: number, failed: number): string | null {
  if (sent > 0) return `נשלחו ${sent} תזכורות בהצלחה${failed > 0 ? `, ${failed} נכשלו` : ''}`;
  if (failed > 0) return `שליחת ${failed} תזכורות נכשלה`;
  return null;
}

type Reminder = { member: UnpaidMember } | { members: UnpaidMember[] } | null;

export interface ArchiveSummaryProps {
  weeks: ArchiveWeek[];
  label: string;
}

// The year in figures: collection progress and the buyers who owe over all its weeks. Their
// reminders cover the whole year, so they open the payment reminder dialog here, for one buyer
// or for all of them at once.
export function ArchiveSummary({ weeks, label }: ArchiveSummaryProps) {
  const [reminder, setReminder] = useState<Reminder>(null);
  const [result, setResult] = useState<string | null>(null);
  const total = weeks.reduce((sum, week) => sum + week.totalAmount, 0);
  const paid = weeks.reduce((sum, week) => sum + week.paidAmount, 0);
  const owing = owingBuyers(weeks);

  useEffect(() => {
    if (!result) return;
    const timer = setTimeout(() => setResult(null), RESULT_SHOWN_MS);
    return () => clearTimeout(timer);
  }, [result]);

  return (
    <aside className="archive-summary">
      <h3 className="archive-summary__title">סיכום שנתי - {label}</h3>
      <ProgressWidget totalAmount={total} paidAmount={paid} />
      <UnpaidWidget
        members={owing}
        totalUnpaid={total - paid}
        onSendReminder={(memberId) => {
          const member = owing.find((m) => m.id === memberId);
          if (member) setReminder({ member });
        }}
        onSendAllReminders={() => {
          if (owing.length > 0) setReminder({ members: owing });
        }}
      />
      {result && <div className="archive-summary__result">{result}</div>}
      {reminder && (
        <ReminderModal
          isOpen
          onClose={() => setReminder(null)}
          {...reminder}
          onSent={(sent, failed) => setResult(reminderResultText(sent, failed))}
        />
      )}
    </aside>
  );
}
