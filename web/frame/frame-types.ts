// The signed-in vendor-account user, as the frame reads it.
export interface AccountUser {
  id: number | string;
  email: string;
  contact_name?: string | null;
  synagogue_name?: string | null;
  [field: string]: unknown;
}

export type DashboardTab = 'home' | 'members' | 'mitzvot' | 'print' | 'archive';
