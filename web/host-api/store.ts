// Key-value stores of the host: JSON files in the application's data folder.
import { invoke } from './invoke';
import { storeArgs, storeCommands, type StoreAutoSave } from './plugin-args';

export interface StoreOptions {
  /** false: saved only by `save`; true: saved after each change; a number: debounce in ms. */
  autoSave?: StoreAutoSave;
}

export class Store {
  readonly rid: number;

  private constructor(rid: number) {
    this.rid = rid;
  }

  /** Opens (or creates) the store file `path`, a bare file name. */
  static async load(path: string, options: StoreOptions = {}): Promise<Store> {
    const rid = await invoke<number>(
      storeCommands.load,
      storeArgs.load(path, options.autoSave ?? true),
    );
    return new Store(rid);
  }

  /** The store already opened for `path`, or null. */
  static async get(path: string): Promise<Store | null> {
    const rid = await invoke<number | null>(storeCommands.getStore, storeArgs.getStore(path));
    return rid === null ? null : new Store(rid);
  }

  async get<T>(key: string): Promise<T | undefined> {
    const [value, exists] = await invoke<[T, boolean]>(
      storeCommands.get,
      storeArgs.key(this.rid, key),
    );
    return exists ? value : undefined;
  }

  async set(key: string, value: unknown): Promise<void> {
    await invoke(storeCommands.set, storeArgs.set(this.rid, key, value));
  }

  has(key: string): Promise<boolean> {
    return invoke<boolean>(storeCommands.has, storeArgs.key(this.rid, key));
  }

  delete(key: string): Promise<boolean> {
    return invoke<boolean>(storeCommands.delete, storeArgs.key(this.rid, key));
  }

  keys(): Promise<string[]> {
    return invoke<string[]>(storeCommands.keys, storeArgs.resource(this.rid));
  }

  values<T = unknown>(): Promise<T[]> {
    return invoke<T[]>(storeCommands.values, storeArgs.resource(this.rid));
  }

  entries<T = unknown>(): Promise<[string, T][]> {
    return invoke<[string, T][]>(storeCommands.entries, storeArgs.resource(this.rid));
  }

  length(): Promise<number> {
    return invoke<number>(storeCommands.length, storeArgs.resource(this.rid));
  }

  async clear(): Promise<void> {
    await invoke(storeCommands.clear, storeArgs.resource(this.rid));
  }

  async reset(): Promise<void> {
    await invoke(storeCommands.reset, storeArgs.resource(this.rid));
  }

  async reload(): Promise<void> {
    await invoke(storeCommands.reload, storeArgs.resource(this.rid));
  }

  async save(): Promise<void> {
    await invoke(storeCommands.save, storeArgs.resource(this.rid));
  }
}
