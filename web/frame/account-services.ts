// The vendor-account operations the frame, its dialogs and the login screen use.
export {
  apiAutoLogin,
  apiForgotPassword,
  apiGetCurrentUser,
  apiLogin,
  apiLogout,
  getStoredUser,
  hasRefreshToken,
  isAuthenticated,
} from '../account/service-api';
export { clearCredentials, loadCredentials, saveCredentials } from '../account/credential-store';
export { useCloudSync } from '../sync/cloud-sync';

import { buildSettings } from '../config/build-settings';

export const registrationUrl = buildSettings.registrationUrl;
