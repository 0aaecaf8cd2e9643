// What the vendor's service answers, as the rest of the web UI reads it.

/** The signed-in vendor-account user, kept as the service sent it. */
export interface AccountUser {
  id: number | string;
  email: string;
  contact_name?: string | null;
  synagogue_name?: string | null;
  [field: string]: unknown;
}

/** One record of the service, as it sent it. */
export type ServiceRecord = Record<string, unknown>;

export interface EmailTemplate {
  subject: string;
  text_template: string;
  html_template: string;
  [field: string]: unknown;
}

/** What every call of the service client answers instead of throwing. */
export interface ServiceResult {
  success: boolean;
  /** Set on failure. */
  error?: string;
  /** Set on a failure that is the service's own answer (not an unreachable service). */
  refused?: boolean;
  token?: string;
  refresh_token?: string;
  user?: AccountUser;
  data?: unknown;
  result?: unknown;
  member?: ServiceRecord;
  ticket?: ServiceRecord;
  template?: EmailTemplate;
  update_available?: boolean;
  current_version?: string;
  latest_version?: string;
  download_url?: string | null;
  release_notes?: string | null;
  file_size?: number | null;
}
