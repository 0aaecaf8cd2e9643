// The parasha lookup against a calendar API stand-in over real HTTP on loopback.
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { buildSettings } from '../../../web/config/build-settings';
import { fetchEventInfo, fetchParasha } from '../../../web/data/parasha';
import {
  parashaAnswer,
  sendJson,
  startCalendarServer,
  type CalendarServer,
} from '../support/calendar-server';

describe('fetchEventInfo', () => {
  let server: CalendarServer;
  const saturday = new Date(2026, 0, 3, 0, 0);

  beforeAll(async () => {
    server = await startCalendarServer();
    buildSettings.calendarApiBase = server.base;
  });
  afterAll(() => server.close());
  afterEach(() => vi.restoreAllMocks());

  it('asks for the local date and takes the first weekly portion', async () => {
    server.handle((_date, res) => sendJson(res, parashaAnswer('וָאֵרָא', 'Vaera', 'Exodus 6:2-9:35')));
    expect(await fetchEventInfo(saturday)).toEqual({
      parasha: { nameHe: 'וָאֵרָא', nameEn: 'Vaera', ref: 'Exodus 6:2-9:35' },
    });
    expect(await fetchParasha(saturday)).toEqual({
      nameHe: 'וָאֵרָא',
      nameEn: 'Vaera',
      ref: 'Exodus 6:2-9:35',
    });
    expect(server.dates.at(-1)).toBe('2026-01-03');
  });

  it.each([
    [
      'no weekly portion',
      (res: import('node:http').ServerResponse) =>
        sendJson(res, { calendar_items: [{ title: { en: 'Haftarah' } }, null] }),
      {},
    ],
    ['no item list', (res: import('node:http').ServerResponse) => sendJson(res, { date: 'x' }), {}],
    ['status 404', (res: import('node:http').ServerResponse) => sendJson(res, { error: 'no' }, 404), null],
    ['status 500', (res: import('node:http').ServerResponse) => sendJson(res, parashaAnswer('a', 'b', 'c'), 500), null],
  ])('answers %s', async (_label, respond, expected) => {
    server.handle((_date, res) => respond(res));
    expect(await fetchEventInfo(saturday)).toEqual(expected);
  });

  it('answers null and logs a body that is not JSON', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    server.handle((_date, res) => {
      res.writeHead(200, { 'content-type': 'application/json' });
      res.end('<html>');
    });
    expect(await fetchEventInfo(saturday)).toBeNull();
    await expect(fetchParasha(saturday)).resolves.toBeNull();
    expect(error.mock.calls[0][0]).toBe('Error fetching from Sefaria:');
  });

  it.each([
    ['no head arrives', (res: import('node:http').ServerResponse) => void res],
    [
      'the body stalls after the head',
      (res: import('node:http').ServerResponse) => {
        res.writeHead(200, { 'content-type': 'application/json' });
        res.write('{"calendar_items": [');
      },
    ],
  ])('gives up after the time limit when %s', async (_label, respond) => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => undefined);
    server.handle((_date, res) => respond(res));
    const started = Date.now();
    expect(await fetchEventInfo(saturday, 300)).toBeNull();
    expect(Date.now() - started).toBeLessThan(3000);
    expect(log).toHaveBeenCalledWith('Sefaria API request timed out');
  });
});
