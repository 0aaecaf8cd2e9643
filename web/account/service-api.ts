// The web UI's one client of the vendor's web service. Every operation answers; none throws.
export { isInsideHost } from '../host-api/invoke';
export { fetchWithTimeout } from './transport';
export { apiRequest } from './api-request';
export {
  getAuthToken,
  getStoredUser,
  hasRefreshToken,
  isAuthenticated,
  loadStoredSignIn,
} from './stored-sign-in';
export {
  apiAutoLogin,
  apiForgotPassword,
  apiGetCurrentUser,
  apiLogin,
  apiLogout,
} from './auth-api';
export { apiDownloadData, apiUploadData } from './sync-api';
export {
  apiCreateMember,
  apiCreateTicket,
  apiDeleteMember,
  apiDeleteTicket,
  apiGetEmailTemplate,
  apiUpdateMember,
  apiUpdateTicket,
  type MemberFields,
  type TicketFields,
} from './records-api';
export { apiCheckForUpdates, apiDismissUpdate, apiReportVersion } from './updates-api';
export type { AccountUser, EmailTemplate, ServiceRecord, ServiceResult } from './types';
