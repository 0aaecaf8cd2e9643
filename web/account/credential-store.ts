// The remembered login: the e-mail address in "credentials.json", the password in the desktop's
// secret store. A record written by an earlier installation may still carry the password; it
// is read, and moved into the secret store (the record rewritten without it) only when that
// store outlives the run.
import {
  deleteSecret,
  getSecret,
  secretStoreLasts,
  setSecret,
  type SecretKeeping,
} from '../host-api/secrets';
import { Store } from '../host-api/store';

export const CREDENTIALS_FILE = 'credentials.json';
export const CREDENTIALS_KEY = 'saved_credentials';
export const PASSWORD_SECRET = 'saved_credentials_password';

export interface SavedCredentials {
  email: string;
  password: string;
}

interface StoredRecord {
  email?: unknown;
  password?: unknown;
}

let held: Store | null = null;

/** The store, opened on first use and held for the life of the page. */
async function openStore(): Promise<Store> {
  if (held) return held;
  const store = await Store.load(CREDENTIALS_FILE, { autoSave: true });
  held = store;
  return store;
}

/** Where the password went; null when saving failed (logged). */
export async function saveCredentials(email: string, password: string): Promise<SecretKeeping | null> {
  try {
    const store = await openStore();
    const keeping = await setSecret(PASSWORD_SECRET, password);
    await store.set(CREDENTIALS_KEY, { email });
    await store.save();
    return keeping;
  } catch (error) {
    console.error('Failed to save credentials:', error);
    return null;
  }
}

async function movePlainPassword(store: Store, email: string, password: string): Promise<void> {
  try {
    await setSecret(PASSWORD_SECRET, password);
    await store.set(CREDENTIALS_KEY, { email });
    await store.save();
  } catch (error) {
    console.error('Failed to load credentials:', error);
  }
}

export async function loadCredentials(): Promise<SavedCredentials | null> {
  try {
    const store = await openStore();
    const record = await store.get<StoredRecord | string | null>(CREDENTIALS_KEY);
    if (record === undefined || record === null || record === '' || typeof record !== 'object') {
      return null;
    }
    const email = typeof record.email === 'string' ? record.email : '';
    if (typeof record.password === 'string') {
      if (await secretStoreLasts()) await movePlainPassword(store, email, record.password);
      return { email, password: record.password };
    }
    return { email, password: (await getSecret(PASSWORD_SECRET)) ?? '' };
  } catch (error) {
    console.error('Failed to load credentials:', error);
    return null;
  }
}

/** Forgets the remembered login; the password goes first, so it never outlives a failure. */
export async function clearCredentials(): Promise<void> {
  try {
    await deleteSecret(PASSWORD_SECRET);
    const store = await openStore();
    await store.delete(CREDENTIALS_KEY);
    await store.save();
  } catch (error) {
    console.error('Failed to clear credentials:', error);
  }
}

export async function hasCredentials(): Promise<boolean> {
  const saved = await loadCredentials();
  return Boolean(saved?.email && saved.password);
}
