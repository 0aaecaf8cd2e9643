// The host's secret store commands, kept in memory, with the host's allowed names.
const ALLOWED = new Set([
  'api_auth_token',
  'api_refresh_token',
  'gmail_access_token',
  'gmail_refresh_token',
  'resend_api_key',
  'saved_credentials_password',
]);

export class SecretShim {
  readonly values = new Map<string, string>();
  /** False stands for a run without a desktop keyring (secrets in memory only). */
  lasting = true;
  /** Names whose deletion the store refuses. */
  readonly undeletable = new Set<string>();

  async handle(command: string, args: Record<string, unknown>): Promise<unknown> {
    if (command === 'secret_store_lasts') return this.lasting;
    const name = String(args.name);
    if (!ALLOWED.has(name)) throw `unknown secret name: ${name}`;
    switch (command) {
      case 'get_secret':
        return this.values.get(name) ?? null;
      case 'set_secret':
        this.values.set(name, String(args.value));
        return null;
      case 'delete_secret':
        if (this.undeletable.has(name)) throw 'secret store error: the collection is locked';
        this.values.delete(name);
        return null;
      default:
        throw `Command ${command} not found`;
    }
  }
}
