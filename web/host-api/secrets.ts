// The desktop's protected secret store, by name. The host accepts only these names.
import { invoke } from './invoke';
import { secretArgs, secretCommands } from './plugin-args';

export type SecretName =
  | 'api_auth_token'
  | 'api_refresh_token'
  | 'gmail_access_token'
  | 'gmail_refresh_token'
  | 'resend_api_key'
  | 'saved_credentials_password';

/** The stored value, or null when there is none. */
export function getSecret(name: SecretName): Promise<string | null> {
  return invoke<string | null>(secretCommands.get, secretArgs.name(name));
}

export async function setSecret(name: SecretName, value: string): Promise<void> {
  await invoke(secretCommands.set, secretArgs.set(name, value));
}

export async function deleteSecret(name: SecretName): Promise<void> {
  await invoke(secretCommands.delete, secretArgs.name(name));
}
