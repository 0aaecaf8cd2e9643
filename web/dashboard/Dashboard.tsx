// The main screen: the selected week's purchases, collection and unpaid buyers on the home
// tab, the other four tabs, the purchase cart and the dashboard's dialogs.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getStoredUser } from '../account/stored-sign-in';
import { ArchivePage } from '../calendar/ArchivePage';
import { getMembers } from '../data/members';
import type { Member, MemberWithPurchases, Week } from '../data/types';
import { ensureCurrentWeek } from '../data/weeks';
import { MitzvaReminderDialog } from '../email/MitzvaReminderDialog';
import { ReminderModal } from '../email/ReminderModal';
import type { UnpaidMember } from '../email/reminder-types';
import type { DashboardTab } from '../frame/frame-types';
import { MembersPage } from '../members/MembersPage';
import { MitzvotPage } from '../members/MitzvotPage';
import { PrintLabelsPage } from '../printing/PrintLabelsPage';
import { DashboardHeader } from './DashboardHeader';
import { DashboardBanner } from './DashboardBanner';
import { EditPurchaseDialog } from './EditPurchaseDialog';
import { NavTabs } from './NavTabs';
import { ProgressWidget } from '../widgets/ProgressWidget';
import { PurchasesTable } from './PurchasesTable';
import { UnpaidWidget } from '../widgets/UnpaidWidget';
import { useDashboardActions } from './use-dashboard-actions';
import { useDashboardMessage } from './use-dashboard-message';
import { useWeekData } from './use-week-data';
import { userInitialsOf, userNameOf, weekFigures } from './week-figures';
import { PurchaseCartDialog } from '../scanning/PurchaseCartDialog';

export interface DashboardProps {
  initialWeek?: Week | null;
  onWeekChange?: (week: Week) => void;
  onLogout?: () => void;
  onOpenWeekSelector?: () => void;
  gmailConnected?: boolean;
  gmailEmail?: string | null;
  onConnectGmail?: () => void;
  onTabChange?: (tab: DashboardTab) => void;
}

interface ReminderRecipients {
  member?: UnpaidMember;
  members?: UnpaidMember[];
}

export function Dashboard(props: DashboardProps) {
  const { initialWeek = null, onWeekChange, onTabChange } = props;
  const { t } = useTranslation();
  const [selectedWeek, setSelectedWeek] = useState<Week | null>(initialWeek);
  const [shownInitialWeek, setShownInitialWeek] = useState(initialWeek);
  const [accountUser] = useState(getStoredUser);
  const [activeTab, setActiveTab] = useState<DashboardTab>('home');
  const [members, setMembers] = useState<Member[]>([]);
  const [cartOpen, setCartOpen] = useState(false);
  const [cartMember, setCartMember] = useState<MemberWithPurchases | null>(null);
  const [recipients, setRecipients] = useState<ReminderRecipients | null>(null);
  const membersLoading = useRef(false);

  const { message, showDashboardMessage } = useDashboardMessage();
  const { stats, tickets, buyers, loading, loadWeekData, reloadBuyers, reloadStats } = useWeekData(selectedWeek);

  // A later week from the frame is selected again.
  if (initialWeek !== shownInitialWeek) {
    setShownInitialWeek(initialWeek);
    if (initialWeek) setSelectedWeek(initialWeek);
  }

  // Once per mount (a new refresh key remounts the dashboard): the home tab, and the week.
  useEffect(() => {
    onTabChange?.('home');
    if (initialWeek) {
      onWeekChange?.(initialWeek);
      return;
    }
    ensureCurrentWeek()
      .then((week) => {
        setSelectedWeek(week);
        onWeekChange?.(week);
      })
      .catch((error) => console.error('Error initializing week:', error));
    // eslint-disable-next-line react-hooks/exhaustive-deps -- once per mount: the root remounts for a new week
  }, []);

  useEffect(() => {
    void loadWeekData();
  }, [loadWeekData]);

  const loadMembers = useCallback(() => {
    if (membersLoading.current) return;
    membersLoading.current = true;
    getMembers()
      .then(setMembers)
      .catch((error) => console.error('Error loading members:', error))
      .finally(() => {
        membersLoading.current = false;
      });
  }, []);

  // The tab badges follow members and mitzvot added, deleted or imported on their tabs.
  const recountRecords = useCallback(() => {
    reloadStats().catch((error) => console.error('Error loading stats:', error));
  }, [reloadStats]);

  const figures = useMemo(() => weekFigures(buyers), [buyers]);
  const actions = useDashboardActions({
    week: selectedWeek,
    buyers,
    tickets,
    members,
    accountUser,
    loadMembers,
    loadWeekData,
    reloadBuyers,
    showDashboardMessage,
  });

  const changeTab = (tab: DashboardTab) => {
    setActiveTab(tab);
    onTabChange?.(tab);
  };

  // The cart reads the members and the week's mitzvot afresh, so a member or a mitzva added in
  // another tab since the dashboard loaded can be scanned at once.
  const openCart = (member: MemberWithPurchases | null) => {
    setCartMember(member);
    setCartOpen(true);
    loadMembers();
    void loadWeekData();
  };

  // Closing the cart reloads the week, so every sale made in it shows at once.
  const closeCart = () => {
    setCartOpen(false);
    setCartMember(null);
    void loadWeekData();
  };

  const sendReminder = (memberId: number) => {
    const member = figures.unpaidMembers.find((entry) => entry.id === memberId);
    if (member) setRecipients({ member });
  };
  const sendAllReminders = () => {
    if (figures.unpaidMembers.length > 0) setRecipients({ members: figures.unpaidMembers });
  };

  if (loading) return <div className="empty-state">{t('common.loading')}</div>;

  const tabContent = () => {
    switch (activeTab) {
      case 'members':
        return <MembersPage currentUser={accountUser} onRecordsChanged={recountRecords} />;
      case 'mitzvot':
        return <MitzvotPage onRecordsChanged={recountRecords} />;
      case 'archive':
        return <ArchivePage onSendReminder={actions.archiveReminder} onEditPurchase={actions.archiveEdit} />;
      case 'print':
        return <PrintLabelsPage onPrint={actions.printLabels} loading={actions.isPrinting} />;
      default:
        return (
          <main className="main-content">
            <div className="content-layout">
              <PurchasesTable
                members={buyers}
                totalMembers={figures.totalMembers}
                totalMitzvot={figures.totalMitzvot}
                totalAmount={figures.totalAmount}
                onScan={() => openCart(null)}
                onFilter={() => {}}
                onExport={actions.exportWeekReport}
                isExporting={actions.isExporting}
                onEditPurchase={(memberId) => {
                  const buyer = buyers.find((entry) => entry.id === memberId);
                  if (buyer) openCart(buyer);
                }}
                onMarkAsPaid={actions.toggleMemberPaid}
              />
              <div className="sidebar-widgets">
                <ProgressWidget totalAmount={figures.totalAmount} paidAmount={figures.paidAmount} />
                <UnpaidWidget
                  members={figures.unpaidMembers}
                  totalUnpaid={figures.totalUnpaid}
                  onSendReminder={sendReminder}
                  onSendAllReminders={sendAllReminders}
                />
              </div>
            </div>
          </main>
        );
    }
  };

  const { edit } = actions;
  return (
    <div className="dashboard-desktop">
      {message ? <DashboardBanner message={message} /> : null}
      <DashboardHeader
        userName={userNameOf(accountUser)}
        userInitials={userInitialsOf(accountUser)}
        synagogueName={accountUser?.synagogue_name}
        selectedWeek={selectedWeek}
        onOpenWeekSelector={props.onOpenWeekSelector}
        onLogout={props.onLogout}
        gmailConnected={props.gmailConnected}
        gmailEmail={props.gmailEmail}
        onConnectGmail={props.onConnectGmail}
      />
      <NavTabs
        activeTab={activeTab}
        onTabChange={changeTab}
        membersCount={stats?.totalMembers}
        mitzvotCount={stats?.totalMitzvot}
      />
      {tabContent()}
      {edit.row ? (
        <EditPurchaseDialog
          row={edit.row}
          price={edit.price}
          buyerId={edit.buyerId}
          members={members}
          onPriceChange={edit.setPrice}
          onBuyerChange={edit.setBuyerId}
          onSave={actions.savePurchaseEdit}
          onSaveAndSend={actions.savePurchaseEditAndSend}
          onClose={actions.closePurchaseEditor}
        />
      ) : null}
      {actions.reminderRow ? (
        <MitzvaReminderDialog
          mitzva={actions.reminderRow}
          onSend={actions.sendMitzvaReminder}
          onClose={actions.closeMitzvaReminder}
        />
      ) : null}
      {recipients ? (
        <ReminderModal
          isOpen
          onClose={() => setRecipients(null)}
          {...(recipients.member ? { member: recipients.member } : {})}
          {...(recipients.members?.length ? { members: recipients.members } : {})}
          onSent={actions.onRemindersSent}
        />
      ) : null}
      {cartOpen && selectedWeek ? (
        <PurchaseCartDialog
          isOpen
          onClose={closeCart}
          members={members}
          mitzvot={tickets}
          onSave={actions.savePurchase}
          onPriceChange={() => {
            reloadBuyers().catch((error) => console.error('Error loading stats:', error));
          }}
          initialMember={cartMember}
          weekNumber={selectedWeek.week_number}
          year={selectedWeek.year}
          {...(selectedWeek.parasha_name_he || selectedWeek.holiday_name_he
            ? { parashaName: selectedWeek.parasha_name_he || selectedWeek.holiday_name_he || '' }
            : {})}
          {...(selectedWeek.shabbat_date ? { shabbatDate: selectedWeek.shabbat_date } : {})}
        />
      ) : null}
    </div>
  );
}
