// A fresh copy of the data layer for each test: its cached connection lives in module state.
import { vi } from 'vitest';

export type DataModule = typeof import('../../../web/data');

export async function freshDataModule(): Promise<DataModule> {
  vi.resetModules();
  return import('../../../web/data');
}
