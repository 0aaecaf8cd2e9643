// Keeping the local database and the vendor service's copy of the data in step.
export { useCloudSync, type CloudSync, type SyncStatus } from './use-cloud-sync';
export { clearLocalData, importCloudData } from '../data/cloud-import';
export { buildSyncSnapshot } from './snapshot';
export { runNonBlocking, uploadCurrentData } from './upload';
export {
  addLinkIfFreeSync,
  addLinkSync,
  deleteLinkSync,
  markReminderSentSync,
  reassignLinkSync,
  updateLinkBidPriceSync,
  updateLinkPaymentStatusSync,
  updateMemberPaymentStatusSync,
} from './purchases-sync';
export {
  createMemberSync,
  createTicketSync,
  deleteMemberSync,
  deleteTicketSync,
  LocalWriteError,
  updateMemberSync,
  updateTicketSync,
} from './records-sync';
export type { CloudDataSet, SyncSnapshot } from './types';
