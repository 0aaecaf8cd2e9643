// The host-backed fetch: request shape, response building and cancellation.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { fetch as hostFetch } from '../../../web/host-api/http';
import { installMockHost, removeMockHost, type MockHost } from '../support/mock-host';

const b64 = (text: string) => Buffer.from(text, 'utf8').toString('base64');

describe('host fetch', () => {
  let host: MockHost;
  beforeEach(() => {
    host = installMockHost();
    host.answer('plugin:http|fetch', 11);
    host.answer('plugin:http|fetch_cancel', null);
    host.answer('plugin:http|fetch_cancel_body', null);
  });
  afterEach(removeMockHost);

  it('sends method, headers, base64 body and limits; builds the response from the answers', async () => {
    host.answer('plugin:http|fetch_send', {
      status: 201, statusText: 'Created', url: 'https://svc.test/api/x?y=1',
      headers: [['content-type', 'application/json'], ['x-id', '5']], rid: 12,
    });
    host.answer('plugin:http|fetch_read_body', { data: b64('{"ok":"שלום"}') });

    const response = await hostFetch('https://svc.test/api/x', {
      method: 'post',
      headers: { Authorization: 'Bearer t', 'Content-Type': 'application/json' },
      body: JSON.stringify({ name: 'דן' }),
      connectTimeout: 3000,
    });

    expect(host.calls[0]).toEqual(['plugin:http|fetch', {
      clientConfig: {
        method: 'POST',
        url: 'https://svc.test/api/x',
        headers: [['authorization', 'Bearer t'], ['content-type', 'application/json']],
        data: b64('{"name":"דן"}'),
        connectTimeout: 3000,
        maxRedirections: null,
      },
    }]);
    expect(host.calls.slice(1)).toEqual([
      ['plugin:http|fetch_send', { rid: 11 }],
      ['plugin:http|fetch_read_body', { rid: 12 }],
    ]);
    expect([response.status, response.statusText, response.ok, response.url]).toEqual([
      201, 'Created', true, 'https://svc.test/api/x?y=1',
    ]);
    expect(response.headers.get('x-id')).toBe('5');
    expect(await response.json()).toEqual({ ok: 'שלום' });
  });

  it('sends no body for a GET and gives an empty body for 204', async () => {
    host.answer('plugin:http|fetch_send', { status: 204, statusText: 'No Content', url: 'u', headers: [], rid: 3 });
    host.answer('plugin:http|fetch_read_body', { data: '' });
    const response = await hostFetch(new URL('https://svc.test/api/ping'));
    expect((host.calls[0][1].clientConfig as { data: unknown; method: string })).toMatchObject({ data: null, method: 'GET' });
    expect(response.status).toBe(204);
    expect(await response.text()).toBe('');
  });

  it('rejects with the host’s error text', async () => {
    host.answer('plugin:http|fetch', () =>
      Promise.reject('url not allowed on the configured scope: https://evil.test/'),
    );
    await expect(hostFetch('https://evil.test/')).rejects.toBe(
      'url not allowed on the configured scope: https://evil.test/',
    );
  });

  it('an abort before the head cancels the request on the host and rejects as aborted', async () => {
    host.answer('plugin:http|fetch_send', () => new Promise(() => undefined));
    const controller = new AbortController();
    const pending = hostFetch('https://svc.test/api/slow', { signal: controller.signal });
    await new Promise((r) => setTimeout(r, 10));
    controller.abort();
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
    expect(host.calls.at(-1)).toEqual(['plugin:http|fetch_cancel', { rid: 11 }]);
  });

  it('an abort while the body is read cancels the body', async () => {
    host.answer('plugin:http|fetch_send', { status: 200, statusText: 'OK', url: 'u', headers: [], rid: 21 });
    host.answer('plugin:http|fetch_read_body', () => new Promise(() => undefined));
    const controller = new AbortController();
    const pending = hostFetch('https://svc.test/api/big', { signal: controller.signal });
    await new Promise((r) => setTimeout(r, 10));
    controller.abort();
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
    expect(host.calls.at(-1)).toEqual(['plugin:http|fetch_cancel_body', { rid: 21 }]);
  });

  it('an already aborted signal sends nothing', async () => {
    const controller = new AbortController();
    controller.abort();
    await expect(hostFetch('https://svc.test/', { signal: controller.signal })).rejects.toMatchObject({ name: 'AbortError' });
    expect(host.calls).toEqual([]);
  });
});
