// Shared pieces of the synchronisation tests: the accounts, signing in through the real client,
// the hook, and a dump of the local tables.
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, vi } from 'vitest';
import { AppHost, freshPage, type PageModules } from '../support/app-host';
import {
  loadStandIn,
  startStandIn,
  type StandInAccount,
  type VendorStandIn,
} from '../support/vendor-stand-in';

export const OTHER: StandInAccount = {
  email: 'other@example.org',
  password: 'other-synagogue-1',
  contact_name: 'שרה',
  synagogue_name: 'בית הכנסת השני',
  data: {
    members: [
      {
        code: 'O-1',
        first_name: 'רות',
        last_name: 'אלון',
        created_at: '2024-11-01 08:00:00',
        updated_at: '2024-11-01 08:00:00',
      },
    ],
    tickets: [{ code: 'OT-1', name: 'מפטיר', price: 90 }],
    links: [],
    weeks: [],
  },
};

export async function signIn(page: PageModules, account: StandInAccount): Promise<string> {
  const login = await page.api.apiLogin(account.email, account.password);
  if (!login.success || !login.user) throw new Error(`login failed: ${login.error}`);
  return String(login.user.id);
}

export function mountSync(page: PageModules, userId?: string) {
  const hook = renderHook(() => page.sync.useCloudSync(userId));
  return {
    get state() {
      return hook.result.current;
    },
    syncFromCloud: (clearFirst?: boolean) =>
      act(() => hook.result.current.syncFromCloud(clearFirst)),
    syncToCloud: () => act(() => hook.result.current.syncToCloud()),
    unmount: () => hook.unmount(),
  };
}

type Row = Record<string, unknown>;

/** Every row of the local tables that the synchronisation touches. */
export async function dumpLocal(host: AppHost): Promise<Record<string, Row[]>> {
  const select = (query: string) => host.sql.select(query);
  return {
    members: await select('SELECT * FROM members ORDER BY id'),
    tickets: await select('SELECT * FROM tickets ORDER BY id'),
    links: await select('SELECT * FROM links ORDER BY id'),
    weeks: await select('SELECT * FROM weeks ORDER BY id'),
    settings: await select('SELECT key, value FROM settings ORDER BY key'),
  };
}

export interface SyncWorld {
  service: VendorStandIn;
  host: AppHost;
  page: PageModules;
  office: StandInAccount;
}

/**
 * Before each test: the stand-in service with the given accounts (the seeded office by
 * default), a fresh page whose database has started on the real SQL plugin, and quiet console
 * lines; after it, everything stopped.
 */
export function useSyncWorld(
  settings: { apiBaseUrl: string },
  accounts?: (office: StandInAccount) => StandInAccount[],
): SyncWorld {
  const world = {} as SyncWorld;
  beforeEach(async () => {
    world.office = (await loadStandIn()).seedCongregation;
    world.service = await startStandIn(accounts ? { accounts: accounts(world.office) } : true);
    settings.apiBaseUrl = world.service.url;
    localStorage.clear();
    world.host = AppHost.start();
    world.page = await freshPage();
    await world.page.data.initDatabase();
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  });
  afterEach(async () => {
    vi.restoreAllMocks();
    await world.host.stop();
    await world.service.stop();
  });
  return world;
}
