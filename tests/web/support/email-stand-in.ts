// Starts the e-mail web API stand-in (tests/stand-ins) on a free loopback port.

export interface SentEmail {
  id: string;
  key: string;
  /** The body's field names in the order sent. */
  fields: string[];
  from: string;
  to: string[];
  subject: string;
  html?: string;
  text?: string;
}

export interface EmailApiStandIn {
  url: string;
  messages: SentEmail[];
  requests: { method: string; path: string; headers: Record<string, string>; raw: string }[];
  /** Recipient addresses answered with 422. */
  refused: Set<string>;
  /** The next request gets this answer, or is held until `release()`. */
  failNext(rule: { status: number; body?: unknown; contentType?: string } | { hang: true }): void;
  /** Answers the held requests as accepted. */
  release(): void;
  stop(): Promise<void>;
}

const MODULE_PATH = '../../stand-ins/email-api-service.mjs';

export async function startEmailApi(options: { apiKey?: string } = {}): Promise<EmailApiStandIn> {
  const module = (await import(/* @vite-ignore */ MODULE_PATH)) as {
    startEmailApiService(options: { port: number; apiKey?: string }): Promise<EmailApiStandIn>;
  };
  return module.startEmailApiService({ port: 0, ...options });
}
