// The local database: the only code of the web user interface that opens "deveror.db".
export { DATABASE_CONNECTION, getDb, initDatabase } from './database';
export { getSetting, setSetting } from './settings';
export {
  currentWeekKey,
  getUpcomingShabbat,
  getWeekNumber,
  toDateText,
  weekOfPickedDay,
  type PickedWeek,
  type WeekKey,
} from './week-dates';
export {
  ensureCurrentWeek,
  getWeek,
  getWeeksWithLinks,
  setCurrentWeek,
  upsertWeek,
} from './weeks';
export { fetchEventInfo, fetchParasha } from './parasha';
export { getMembers, getMembersWithPurchaseCount, searchMembers } from './members';
export { getTickets } from './tickets';
export { getNextNumericMemberCode, getNextNumericTicketCode } from './codes';
export {
  addLink,
  addLinkIfFree,
  deleteLink,
  markReminderSent,
  reassignLink,
  updateLinkBidPrice,
  updateLinkPaymentStatus,
  updateMemberPaymentStatus,
  updateLinkPriceAndMember,
  type Holder,
  type PurchaseOutcome,
} from './purchases';
export {
  getMemberTicketsWithLinks,
  getMembersWithPurchases,
  getTicketsWithPurchasers,
  getWeekStats,
} from './reports';
export type * from './types';
