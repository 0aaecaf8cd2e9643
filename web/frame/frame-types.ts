export type { AccountUser } from '../account/types';

export type DashboardTab = 'home' | 'members' | 'mitzvot' | 'print' | 'archive';
