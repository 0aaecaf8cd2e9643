// One request to the vendor's service. The deadline covers the request until its status and
// headers arrive; the body is read afterwards without one. Inside the host the request goes
// through the host's HTTP plugin, in a plain browser through the page's own fetch.
import { base64ToBytes, bytesToBase64 } from '../host-api/base64';
import { invoke, isInsideHost } from '../host-api/invoke';
import { httpArgs, httpCommands } from '../host-api/plugin-args';

export const DEFAULT_TIMEOUT_MS = 15_000;
export const TIMED_OUT_MESSAGE = 'Request timed out';

export interface ServiceRequest {
  method: string;
  headers: Record<string, string>;
  /** JSON text, sent as UTF-8. */
  body?: string;
}

export interface ServiceAnswer {
  status: number;
  headers: [string, string][];
  /** The whole body as text; not limited in time. */
  text(): Promise<string>;
}

interface SendAnswer {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  rid: number;
}

/** "Kind: message" for thrown errors; the plugin's own text for its plain-text failures. */
export function describeFailure(failure: unknown): string {
  if (failure instanceof Error) return `${failure.name}: ${failure.message}`;
  return String(failure);
}

function ignore(): void {}

async function headThroughHost(
  url: string,
  request: ServiceRequest,
  signal: AbortSignal,
): Promise<ServiceAnswer> {
  const data =
    request.body === undefined ? null : bytesToBase64(new TextEncoder().encode(request.body));
  const rid = await invoke<number>(
    httpCommands.fetch,
    httpArgs.fetch({
      method: request.method,
      url,
      headers: Object.entries(request.headers),
      data,
      connectTimeout: null,
      maxRedirections: null,
    }),
  );
  const cancel = () => void invoke(httpCommands.cancel, httpArgs.resource(rid)).catch(ignore);
  if (signal.aborted) cancel();
  else signal.addEventListener('abort', cancel, { once: true });
  let head: SendAnswer;
  try {
    head = await invoke<SendAnswer>(httpCommands.send, httpArgs.resource(rid));
  } finally {
    signal.removeEventListener('abort', cancel);
  }
  if (signal.aborted) {
    // The deadline passed while the answer was on its way: nobody will read this body.
    void invoke(httpCommands.cancelBody, httpArgs.resource(head.rid)).catch(ignore);
  }
  return {
    status: head.status,
    headers: head.headers,
    async text() {
      const { data: body } = await invoke<{ data: string }>(
        httpCommands.readBody,
        httpArgs.resource(head.rid),
      );
      return new TextDecoder().decode(base64ToBytes(body ?? ''));
    },
  };
}

async function headThroughPage(
  url: string,
  request: ServiceRequest,
  signal: AbortSignal,
): Promise<ServiceAnswer> {
  const response = await window.fetch(url, {
    method: request.method,
    headers: request.headers,
    body: request.body,
    signal,
  });
  return {
    status: response.status,
    headers: Array.from(response.headers.entries()),
    text: () => response.text(),
  };
}

/**
 * Sends the request and answers once its status and headers are in. Fails with the transport's
 * failure, or with Error "Request timed out" when `timeoutMs` passes first (the request is then
 * cancelled).
 */
export async function fetchWithTimeout(
  url: string,
  request: ServiceRequest,
  timeoutMs: number = DEFAULT_TIMEOUT_MS,
): Promise<ServiceAnswer> {
  const controller = new AbortController();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timedOut = new Promise<never>((_, reject) => {
    timer = setTimeout(() => {
      controller.abort();
      reject(new Error(TIMED_OUT_MESSAGE));
    }, timeoutMs);
  });
  timedOut.catch(ignore);
  try {
    const head = isInsideHost()
      ? headThroughHost(url, request, controller.signal)
      : headThroughPage(url, request, controller.signal);
    head.catch(ignore);
    return await Promise.race([head, timedOut]);
  } finally {
    clearTimeout(timer);
  }
}

/** Sends the request with no deadline; answers once its status and headers are in. */
export function fetchWithoutTimeout(url: string, request: ServiceRequest): Promise<ServiceAnswer> {
  const never = new AbortController().signal;
  return isInsideHost() ? headThroughHost(url, request, never) : headThroughPage(url, request, never);
}
