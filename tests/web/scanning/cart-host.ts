// The real SQL plugin behind the page's invoke, with an empty secret store (nobody signed in),
// and a fresh copy of the page modules that use it.
import { vi } from 'vitest';
import { SecretShim } from '../support/secret-shim';
import { SqlHost } from '../support/sql-host';

export const WEEK = 12;
export const YEAR = 2026;

export async function startCartHost() {
  const host = SqlHost.start();
  host.install();
  const sqlInvoke = window.__TAMRODEL_IPC__!.invoke;
  const secrets = new SecretShim();
  window.__TAMRODEL_IPC__ = {
    invoke: (cmd, args = {}) =>
      cmd.startsWith('plugin:sql|') ? sqlInvoke(cmd, args) : secrets.handle(cmd, args as Record<string, unknown>),
  };
  vi.resetModules();
  const data = await import('../../../web/data');
  await data.initDatabase();
  await host.exec(
    `INSERT INTO members (id, code, first_name, last_name, phone, email) VALUES
       (1, 'MBR-1', 'Avi', 'Cohen', '050-1', 'avi@example.test'),
       (2, 'MBR-2', 'Dan', 'Levi', NULL, NULL),
       (7, '7', 'Noa', 'Zur', NULL, 'noa@example.test')`,
    `INSERT INTO tickets (id, code, name, price) VALUES
       (1, 'MTZ-1', 'Shlishi', 18), (2, 'MTZ-2', 'Maftir', 36), (3, '7', 'Levi', 10), (4, 'MTZ-4', 'Petichah', NULL)`,
  );
  const { usePurchaseCart } = await import('../../../web/scanning/cart/use-purchase-cart');
  const links = () =>
    host.select<{ member_id: number; ticket_id: number; week_number: number; year: number; bid_price: number }>(
      'SELECT member_id, ticket_id, week_number, year, bid_price FROM links ORDER BY id',
    );
  return { host, data, usePurchaseCart, links };
}
