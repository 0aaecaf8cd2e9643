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

  async handle(command: string, args: Record<string, unknown>): Promise<unknown> {
    const name = String(args.name);
    if (!ALLOWED.has(name)) throw `unknown secret name: ${name}`;
    switch (command) {
      case 'get_secret':
        return this.values.get(name) ?? null;
      case 'set_secret':
        this.values.set(name, String(args.value));
        return null;
      case 'delete_secret':
        this.values.delete(name);
        return null;
      default:
        throw `Command ${command} not found`;
    }
  }
}
