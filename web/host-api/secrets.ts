// The desktop's protected secret store, by name. The host accepts only these names.
import { invoke } from './invoke';
import { plainStorage } from './local-storage';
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

async function readSecret(name: SecretName): Promise<string | null> {
  try {
    return await getSecret(name);
  } catch (error) {
    console.warn(`Could not read ${name} from the secret store:`, error);
    return null;
  }
}

/**
 * The secret of that name, after moving a plain copy that an earlier installation left in
 * local storage under the same name into the secret store (once).
 */
export async function readSecretMovingPlainCopy(name: SecretName): Promise<string | null> {
  const storage = plainStorage();
  const plain = storage?.getItem(name) ?? null;
  const kept = await readSecret(name);
  if (plain === null) return kept;
  if (kept) {
    storage?.removeItem(name);
    return kept;
  }
  if (plain === '') {
    storage?.removeItem(name);
    return null;
  }
  try {
    await setSecret(name, plain);
    storage?.removeItem(name);
  } catch (error) {
    // Without a secret store the plain copy stays where it was; nothing new is written in plain.
    console.warn(`Could not move ${name} into the secret store:`, error);
  }
  return plain;
}
