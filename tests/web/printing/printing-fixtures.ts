// What the label screens' tests share: the settings table in memory, a few records, a scripted
// host with two printers, and a label PDF without the service.
import { vi } from 'vitest';
import type { Member, Ticket } from '../../../web/data/types';
import { installMockHost, type MockHost } from '../support/mock-host';

export const settingsTable = new Map<string, string>();

export const member = (id: number, first: string, last: string, code = `MBR-${id}`): Member => ({
  id,
  code,
  first_name: first,
  last_name: last,
  phone: null,
  email: null,
  notes: null,
  notification_preferences: null,
  created_at: '',
  updated_at: '',
});

export const mitzva = (id: number, name: string, code = `MTZ-${id}`): Ticket => ({
  id,
  code,
  name,
  price: 100,
  created_at: '',
  notes: null,
  available_on_holidays: 1,
  holidays_only: 0,
});

export const PDF_BYTES = '%PDF-1.4 labels';

/** A host with printers A (default) and B that accepts every print. */
export function printingHost(): MockHost {
  const host = installMockHost();
  host.answer('get_system_printers', [
    { name: 'A', is_default: true },
    { name: 'B', is_default: false },
  ]);
  host.answer('print_pdf_direct', 'Print job completed successfully');
  return host;
}

export function quietConsole(): void {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
}
