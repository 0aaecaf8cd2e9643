// A `fetch` that goes through the host's HTTP plugin, so that requests reach services the web
// view's own policy would refuse. The whole response body is read before the promise resolves.
import { base64ToBytes, bytesToBase64 } from './base64';
import { invoke } from './invoke';
import { httpArgs, httpCommands } from './plugin-args';

export interface HostFetchInit extends RequestInit {
  /** Milliseconds allowed for making the connection. */
  connectTimeout?: number;
  /** Most redirects followed; 0 follows none. */
  maxRedirections?: number;
}

interface SendAnswer {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  rid: number;
}

// Statuses whose responses carry no body (the Response constructor refuses one).
const NULL_BODY_STATUSES = new Set([101, 103, 204, 205, 304]);

function abortError(signal: AbortSignal): unknown {
  return signal.reason ?? new DOMException('Request canceled', 'AbortError');
}

async function bodyToBase64(body: BodyInit | null | undefined): Promise<string | null> {
  if (body === null || body === undefined) return null;
  const bytes = new Uint8Array(await new Response(body).arrayBuffer());
  return bytesToBase64(bytes);
}

function requestParts(input: RequestInfo | URL, init: HostFetchInit) {
  const request = input instanceof Request ? input : null;
  const url = request ? request.url : input.toString();
  const method = (init.method ?? request?.method ?? 'GET').toUpperCase();
  const headers = new Headers(init.headers ?? request?.headers);
  const body = init.body !== undefined ? init.body : request?.body;
  const signal = init.signal ?? request?.signal ?? null;
  return { url, method, headers, body, signal };
}

export async function fetch(input: RequestInfo | URL, init: HostFetchInit = {}): Promise<Response> {
  const { url, method, headers, body, signal } = requestParts(input, init);
  if (signal?.aborted) throw abortError(signal);

  const data = await bodyToBase64(body as BodyInit | null | undefined);
  if (signal?.aborted) throw abortError(signal);
  if (body instanceof URLSearchParams && !headers.has('content-type')) {
    headers.set('content-type', 'application/x-www-form-urlencoded;charset=UTF-8');
  }

  const rid = await invoke<number>(
    httpCommands.fetch,
    httpArgs.fetch({
      method,
      url,
      headers: Array.from(headers.entries()),
      data,
      connectTimeout: init.connectTimeout ?? null,
      maxRedirections: init.maxRedirections ?? null,
    }),
  );

  // From here on an abort cancels the request (or the body being read) on the host and rejects
  // at once, whatever the host answers later.
  let responseRid: number | null = null;
  let onAbort: (() => void) | null = null;
  const aborted = new Promise<never>((_, reject) => {
    if (!signal) return;
    onAbort = () => {
      if (responseRid === null) {
        void invoke(httpCommands.cancel, httpArgs.resource(rid)).catch(() => undefined);
      } else {
        void invoke(httpCommands.cancelBody, httpArgs.resource(responseRid)).catch(() => undefined);
      }
      reject(abortError(signal));
    };
    if (signal.aborted) onAbort();
    else signal.addEventListener('abort', onAbort, { once: true });
  });
  aborted.catch(() => undefined);

  try {
    const head = await Promise.race([
      invoke<SendAnswer>(httpCommands.send, httpArgs.resource(rid)),
      aborted,
    ]);
    responseRid = head.rid;
    const { data: bodyBase64 } = await Promise.race([
      invoke<{ data: string }>(httpCommands.readBody, httpArgs.resource(head.rid)),
      aborted,
    ]);
    const bytes = NULL_BODY_STATUSES.has(head.status) ? null : base64ToBytes(bodyBase64);
    const response = new Response(bytes, {
      status: head.status,
      statusText: head.statusText,
      headers: head.headers,
    });
    Object.defineProperty(response, 'url', { value: head.url });
    return response;
  } finally {
    if (signal && onAbort) signal.removeEventListener('abort', onAbort);
  }
}
