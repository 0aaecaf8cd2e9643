// A stand-in for the calendar web API on 127.0.0.1.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';

export type CalendarHandler = (date: string, res: ServerResponse, req: IncomingMessage) => void;

export interface CalendarServer {
  base: string;
  /** The `date` parameter of every request, in order. */
  dates: string[];
  handle(handler: CalendarHandler): void;
  close(): Promise<void>;
}

export function parashaAnswer(he: string, en: string, ref: string) {
  return {
    date: 'ignored',
    calendar_items: [
      { title: { en: 'Daf Yomi', he: 'דף יומי' }, displayValue: { en: 'x', he: 'y' }, ref: 'z' },
      { title: { en: 'Parashat Hashavua', he: 'פרשת השבוע' }, displayValue: { en, he }, ref },
      { title: { en: 'Parashat Hashavua', he: 'פרשת השבוע' }, displayValue: { en: 'second', he: 'שני' }, ref: 'r2' },
    ],
  };
}

export function sendJson(res: ServerResponse, body: unknown, status = 200): void {
  res.writeHead(status, { 'content-type': 'application/json' });
  res.end(JSON.stringify(body));
}

export async function startCalendarServer(): Promise<CalendarServer> {
  let handler: CalendarHandler = (_date, res) => sendJson(res, { calendar_items: [] });
  const dates: string[] = [];
  const sockets = new Set<import('node:net').Socket>();
  const server: Server = createServer((req, res) => {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    if (url.pathname !== '/api/calendars') {
      res.writeHead(404).end();
      return;
    }
    const date = url.searchParams.get('date') ?? '';
    dates.push(date);
    handler(date, res, req);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address() as AddressInfo;
  return {
    base: `http://127.0.0.1:${port}`,
    dates,
    handle: (next) => {
      handler = next;
    },
    close: () =>
      new Promise((done) => {
        for (const socket of sockets) socket.destroy();
        server.close(() => done());
      }),
  };
}
