// The host's key-value store plugin on a temporary data folder: JSON files by bare name.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export class StoreShim {
  private nextRid = 1;
  private readonly open = new Map<number, { path: string; values: Record<string, unknown> }>();

  constructor(readonly dataDir: string) {
    mkdirSync(dataDir, { recursive: true });
  }

  fileOf(name: string): string {
    return join(this.dataDir, name);
  }

  async handle(command: string, args: Record<string, unknown>): Promise<unknown> {
    if (command === 'load') return this.load(args.path as string);
    const store = this.open.get(args.rid as number);
    if (!store) throw `resource id ${String(args.rid)} is invalid`;
    const key = args.key as string;
    switch (command) {
      case 'get':
        return Object.hasOwn(store.values, key) ? [store.values[key], true] : [null, false];
      case 'set':
        store.values[key] = args.value;
        return null;
      case 'has':
        return Object.hasOwn(store.values, key);
      case 'delete': {
        const existed = Object.hasOwn(store.values, key);
        delete store.values[key];
        return existed;
      }
      case 'save':
        writeFileSync(this.fileOf(store.path), JSON.stringify(store.values), { mode: 0o600 });
        return null;
      default:
        throw `Command ${command} not found`;
    }
  }

  private load(path: string): number {
    if (!path || /[\\/]/.test(path) || path === '.' || path === '..') {
      throw `invalid store path: ${path}`;
    }
    const file = this.fileOf(path);
    const values = existsSync(file)
      ? (JSON.parse(readFileSync(file, 'utf8')) as Record<string, unknown>)
      : {};
    const rid = this.nextRid++;
    this.open.set(rid, { path, values });
    return rid;
  }
}
