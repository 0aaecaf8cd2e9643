// The dashboard's actions: payments, the report, purchase edits, reminders, saving from the
// cart and printing labels. Each works on the selected week and reports through the banner.
import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { AccountUser } from '../account/types';
import { getMember } from '../data/members';
import { getTicketsWithPurchasers } from '../data/reports';
import { fullName } from '../data/member-name';
import type { Member, MemberWithPurchases, TicketWithPurchaser, Week } from '../data/types';
import type { WeekKey } from '../data/week-dates';
import type { ReminderChannel } from '../email/MitzvaReminderDialog';
import { sendTemplatedEmail } from '../email/email-service';
import type { LabelItem, LabelMoves } from '../printing/label-pdf';
import { updateMemberPaymentStatusSync } from '../sync/purchases-sync';
import { archiveRowOf } from './archive-row';
import { bulkReminderMessage, deliverMitzvaReminder } from './mitzva-reminder';
import { printLabelJob } from '../printing/print-label-job';
import { useToast } from '../frame/ToastContext';
import { purchaseEmailText, writePurchaseEdit } from './purchase-edit';
import { buildPurchaseReport, downloadReport, reportFileName } from './purchase-report';
import type { DashboardMessageType } from './use-dashboard-message';
import { isFullyPaid } from './week-figures';

const EXPORT_DELAY_MS = 500;
const SYNAGOGUE = 'בית הכנסת';

export interface DashboardActionContext {
  week: Week | null;
  buyers: MemberWithPurchases[];
  tickets: TicketWithPurchaser[];
  members: Member[];
  accountUser: AccountUser | null;
  loadMembers: () => void;
  loadWeekData: () => Promise<void>;
  reloadBuyers: () => Promise<void>;
  showDashboardMessage: (type: DashboardMessageType, text: string) => void;
}

const textOf = (failure: unknown) => (failure instanceof Error ? failure.message : String(failure));

export function useDashboardActions(context: DashboardActionContext) {
  const { t } = useTranslation();
  const { showDownloadSuccess } = useToast();
  const { week, buyers, tickets, members, accountUser, loadMembers, loadWeekData, reloadBuyers, showDashboardMessage } =
    context;
  const [editRow, setEditRow] = useState<TicketWithPurchaser | null>(null);
  const [editPrice, setEditPrice] = useState('');
  const [editBuyer, setEditBuyer] = useState<number | null>(null);
  const [reminderRow, setReminderRow] = useState<TicketWithPurchaser | null>(null);
  const [isExporting, setIsExporting] = useState(false);
  const [isPrinting, setIsPrinting] = useState(false);

  const toggleMemberPaid = useCallback(
    async (memberId: number) => {
      const buyer = buyers.find((entry) => entry.id === memberId);
      if (!week || !buyer) return;
      const status = isFullyPaid(buyer) ? 'unpaid' : 'paid';
      try {
        await updateMemberPaymentStatusSync(memberId, week.week_number, week.year, status);
        await reloadBuyers();
      } catch (error) {
        console.error('Error updating payment status:', error);
      }
    },
    [week, buyers, reloadBuyers],
  );

  const exportWeekReport = useCallback(async () => {
    if (!week || buyers.length === 0) return;
    setIsExporting(true);
    try {
      await new Promise((resolve) => setTimeout(resolve, EXPORT_DELAY_MS));
      const fileName = reportFileName(week);
      downloadReport(buildPurchaseReport(buyers), fileName);
      showDownloadSuccess(fileName);
    } catch (error) {
      console.error('Error exporting report:', error);
    } finally {
      setIsExporting(false);
    }
  }, [week, buyers, showDownloadSuccess]);

  const openPurchaseEditor = useCallback(
    (row: TicketWithPurchaser) => {
      setEditRow(row);
      setEditPrice(String(row.bid_price ?? 0));
      setEditBuyer(row.purchaser_id);
      if (members.length === 0) loadMembers();
    },
    [members.length, loadMembers],
  );
  const closePurchaseEditor = useCallback(() => setEditRow(null), []);

  /** Writes the edit; answers the saved price and the buyer to mail (the new one after a move). */
  const writeEdit = useCallback(async (): Promise<{ price: number; buyer?: Member } | null> => {
    if (!editRow || editRow.link_id === null) return null;
    try {
      const { price, moved } = await writePurchaseEdit(editRow.link_id, editRow, editPrice, editBuyer);
      const buyerId = moved ? editBuyer : editRow.purchaser_id;
      return { price, buyer: members.find((member) => member.id === buyerId) };
    } catch (error) {
      console.error('Error updating purchase:', error);
      showDashboardMessage('error', t('dashboard.messages.purchaseUpdateError'));
      return null;
    }
  }, [editRow, editPrice, editBuyer, members, showDashboardMessage, t]);

  const savePurchaseEdit = useCallback(async () => {
    if (!(await writeEdit())) return;
    setEditRow(null);
    await loadWeekData();
    showDashboardMessage('success', t('dashboard.messages.purchaseUpdated'));
  }, [writeEdit, loadWeekData, showDashboardMessage, t]);

  const savePurchaseEditAndSend = useCallback(async () => {
    const row = editRow;
    const saved = await writeEdit();
    if (!saved || !row) return;
    const { buyer, price } = saved;
    if (buyer?.email) {
      const text = purchaseEmailText(buyer.first_name, row.name, price);
      const result = await sendTemplatedEmail(buyer.email, fullName(buyer), text, SYNAGOGUE);
      if (result.success) showDashboardMessage('success', 'נשמר ונשלח בהצלחה!');
      else showDashboardMessage('error', `נשמר, אבל שליחת המייל נכשלה: ${result.error ?? ''}`);
    } else {
      showDashboardMessage('error', 'נשמר, אבל למתפלל אין כתובת מייל');
    }
    setEditRow(null);
    await loadWeekData();
  }, [editRow, writeEdit, loadWeekData, showDashboardMessage]);

  const openMitzvaReminder = useCallback((row: TicketWithPurchaser) => {
    if (row.link_id !== null && (row.purchaser_phone || row.purchaser_email)) setReminderRow(row);
  }, []);
  const closeMitzvaReminder = useCallback(() => setReminderRow(null), []);

  const sendMitzvaReminder = useCallback(
    async (channel: ReminderChannel, message: string) => {
      if (!reminderRow || reminderRow.link_id === null) return;
      try {
        await deliverMitzvaReminder(reminderRow, channel, message, {
          noPhone: t('reminderModal.noPhone'),
          noEmail: t('reminderModal.noEmail'),
        });
        await loadWeekData();
        showDashboardMessage('success', t('dashboard.messages.reminderSent'));
      } catch (error) {
        console.error('Error sending reminder:', error);
        showDashboardMessage('error', `${t('dashboard.messages.reminderError')}: ${textOf(error)}`);
        throw error instanceof Error ? error : new Error(textOf(error));
      }
    },
    [reminderRow, loadWeekData, showDashboardMessage, t],
  );

  // The archive asks with a member id and the week of its card: the member's purchase of that
  // week (of the selected week when none is named), read afresh when it is another week.
  const archiveRow = useCallback(
    async (memberId: number, cardWeek: WeekKey | undefined, owedFirst: boolean) => {
      const isSelected =
        !cardWeek || (week && cardWeek.week_number === week.week_number && cardWeek.year === week.year);
      const rows = isSelected ? tickets : await getTicketsWithPurchasers(cardWeek.week_number, cardWeek.year);
      return archiveRowOf(rows, memberId, owedFirst);
    },
    [tickets, week],
  );
  const archiveReminder = useCallback(
    (memberId: number, cardWeek?: WeekKey) => {
      archiveRow(memberId, cardWeek, true)
        .then((row) => row && openMitzvaReminder(row))
        .catch((error) => console.error('Error loading the week for a reminder:', error));
    },
    [archiveRow, openMitzvaReminder],
  );
  const archiveEdit = useCallback(
    (memberId: number, cardWeek?: WeekKey) => {
      archiveRow(memberId, cardWeek, false)
        .then((row) => row && openPurchaseEditor(row))
        .catch((error) => console.error('Error loading the week for an edit:', error));
    },
    [archiveRow, openPurchaseEditor],
  );

  const savePurchase = useCallback(
    async (memberId: number, _cart: unknown[], send: boolean, message?: string, subject?: string) => {
      if (!week) return;
      let failure: string | null = null;
      try {
        if (send) {
          // The list may have failed to load or still be loading: then the member is read afresh,
          // so a summary is never reported sent when it was not.
          const member = members.find((entry) => entry.id === memberId) ?? (await getMember(memberId));
          if (!member) {
            failure = 'שגיאה בשליחת המייל';
          } else if (!member.email) {
            failure = 'למתפלל אין כתובת מייל';
          } else {
            const result = await sendTemplatedEmail(
              member.email,
              fullName(member),
              message ?? '',
              accountUser?.synagogue_name || SYNAGOGUE,
              subject,
            );
            if (!result.success) failure = result.error || 'שגיאה בשליחת המייל';
          }
        } else {
          showDashboardMessage('success', t('dashboard.messages.purchaseSaved'));
        }
        loadWeekData().catch((error) => console.error('Error refreshing data:', error));
      } catch (error) {
        console.error('Error saving purchase:', error);
        throw error;
      }
      if (failure !== null) throw new Error(failure);
    },
    [week, members, accountUser, loadWeekData, showDashboardMessage, t],
  );

  const onRemindersSent = useCallback(
    (sent: number, failed: number) => {
      const banner = bulkReminderMessage(sent, failed);
      if (banner) showDashboardMessage(banner.type, banner.text);
    },
    [showDashboardMessage],
  );

  // Answers whether the job reached a printer (or was saved), so the label screen moves its
  // used-cell memory only then.
  const printLabels = useCallback(
    async (items: LabelItem[], startPosition: number, printerName: string, positions: LabelMoves) => {
      if (items.length === 0) return false;
      setIsPrinting(true);
      try {
        return await printLabelJob(items, startPosition, printerName, positions, showDownloadSuccess);
      } finally {
        setIsPrinting(false);
      }
    },
    [showDownloadSuccess],
  );

  return {
    toggleMemberPaid,
    exportWeekReport,
    isExporting,
    edit: { row: editRow, price: editPrice, buyerId: editBuyer, setPrice: setEditPrice, setBuyerId: setEditBuyer },
    openPurchaseEditor,
    closePurchaseEditor,
    savePurchaseEdit,
    savePurchaseEditAndSend,
    reminderRow,
    closeMitzvaReminder,
    sendMitzvaReminder,
    archiveReminder,
    archiveEdit,
    savePurchase,
    onRemindersSent,
    printLabels,
    isPrinting,
  };
}
