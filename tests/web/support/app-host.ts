// The page's host for the account and synchronisation tests: the real SQL plugin (sql_stdio),
// HTTP through Node's client to the vendor stand-in on loopback, the store plugin on the
// profile folder and the secret store in memory. A "restart" keeps the profile folder and the
// secrets and starts a new SQL plugin process on them.
import { vi } from 'vitest';
import { HttpShim } from './http-shim';
import { SecretShim } from './secret-shim';
import { DB, SqlHost } from './sql-host';
import { StoreShim } from './store-shim';

export class AppHost {
  readonly http = new HttpShim();
  readonly store: StoreShim;
  /** Every command the page invoked, in order. */
  readonly commands: string[] = [];
  private readonly retired: SqlHost[] = [];

  private constructor(
    public sql: SqlHost,
    readonly secrets: SecretShim,
  ) {
    this.store = new StoreShim(sql.configDir);
  }

  static start(): AppHost {
    const host = new AppHost(SqlHost.start(), new SecretShim());
    host.install();
    return host;
  }

  /** The profile folder: deveror.db and the store files. */
  get profileDir(): string {
    return this.sql.configDir;
  }

  install(): void {
    window.__TAMRODEL_IPC__ = {
      invoke: (cmd: string, args: unknown = {}) => {
        this.commands.push(cmd);
        const plain = args as Record<string, unknown>;
        const [, plugin, command] = /^plugin:([a-z]+)\|(.+)$/.exec(cmd) ?? [];
        if (plugin === 'sql') return this.sql.request(command, plain);
        if (plugin === 'http') return this.http.handle(command, plain);
        if (plugin === 'store') return this.store.handle(command, plain);
        if (cmd.endsWith('_secret') || cmd === 'secret_store_lasts') return this.secrets.handle(cmd, plain);
        return Promise.reject(`Command ${cmd} not found`);
      },
    };
  }

  /** Ends the page's session: a new SQL plugin process on the same folder, same secrets. */
  async restart(): Promise<void> {
    await this.sql.request('close', { db: DB });
    this.retired.push(this.sql);
    this.sql = SqlHost.start(this.sql.configDir);
    vi.resetModules();
  }

  async stop(): Promise<void> {
    await this.sql.stop();
    for (const old of this.retired.reverse()) await old.stop();
  }
}

export type DataModule = typeof import('../../../web/data');
export type ServiceApiModule = typeof import('../../../web/account/service-api');
export type CloudSyncModule = typeof import('../../../web/sync/cloud-sync');
export type CredentialModule = typeof import('../../../web/account/credential-store');

export interface PageModules {
  data: DataModule;
  api: ServiceApiModule;
  sync: CloudSyncModule;
  credentials: CredentialModule;
}

/** The page's modules as a freshly loaded page has them. */
export async function freshPage(): Promise<PageModules> {
  vi.resetModules();
  return {
    data: await import('../../../web/data'),
    api: await import('../../../web/account/service-api'),
    sync: await import('../../../web/sync/cloud-sync'),
    credentials: await import('../../../web/account/credential-store'),
  };
}
