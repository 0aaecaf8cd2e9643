// The answer of the update check. The optional fields are taken as the service sent them, and
// stay absent when it sent none.
export interface UpdateInfo {
  available: boolean;
  currentVersion: string;
  latestVersion: string;
  downloadUrl?: string | null;
  releaseNotes?: string | null;
  fileSize?: string | number | null;
}
