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

/** Where a saved secret is kept: in the desktop's keyring, or in memory for this run only. */
export type SecretKeeping = 'lasting' | 'session';

let lasting: Promise<boolean> | null = null;

/** True when secrets outlive the run; false without a desktop keyring, or when it is unknown. */
export function secretStoreLasts(): Promise<boolean> {
  lasting ??= invoke<boolean>(secretCommands.lasts).then(
    (answer) => answer === true,
    () => false,
  );
  return lasting;
}

export async function setSecret(name: SecretName, value: string): Promise<SecretKeeping> {
  await invoke(secretCommands.set, secretArgs.set(name, value));
  return (await secretStoreLasts()) ? 'lasting' : 'session';
}

/** Deletes the secret, and a plain copy an earlier installation left under its name. */
export async function deleteSecret(name: SecretName): Promise<void> {
  await invoke(secretCommands.delete, secretArgs.name(name));
  plainStorage()?.removeItem(name);
}

/** Why a saved secret is kept for this run only (follows "saved for this run only"). */
export const NO_LASTING_STORE_TEXT = 'אין במחשב מאגר סודות קבוע';

async function readSecret(name: SecretName): Promise<string | null> {
  try {
    return await getSecret(name);
  } catch (error) {
    console.warn(`Could not read ${name} from the secret store:`, error);
    return null;
  }
}

/**
 * The secret of that name. A plain copy that an earlier installation left in local storage under
 * the same name is moved into the secret store (once) when that store outlives the run; without
 * one it stays where it is and is used, so that it is not lost at the end of the run.
 */
export async function readSecretMovingPlainCopy(name: SecretName): Promise<string | null> {
  const storage = plainStorage();
  const plain = storage?.getItem(name) ?? null;
  const kept = await readSecret(name);
  if (plain === null) return kept;
  if (!(await secretStoreLasts())) return kept || plain || null;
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
    // The plain copy stays where it was; nothing new is written in plain.
    console.warn(`Could not move ${name} into the secret store:`, error);
  }
  return plain;
}
