// Starts the vendor service stand-in (tests/stand-ins) on a free loopback port.

export interface RecordedRequest {
  method: string;
  path: string;
  endpoint: string | null;
  query: Record<string, string>;
  headers: Record<string, string | string[] | undefined>;
  body: unknown;
  receivedAt: number;
  status: number | null;
  answeredAt: number | null;
}

export interface FailureRule {
  path?: string;
  method?: string;
  action?: string;
  times?: number;
  mode?: 'status' | 'hang' | 'stall-body' | 'delay' | 'malformed-json';
  status?: number;
  body?: unknown;
  contentType?: string;
  delayMs?: number;
  releaseAfterMs?: number;
  apply?: boolean;
}

export interface StandInAccount {
  email: string;
  password: string;
  contact_name?: string;
  synagogue_name?: string;
  data?: Record<string, unknown[]>;
}

type Row = Record<string, unknown>;

export interface VendorStandIn {
  url: string;
  port: number;
  state: {
    accountByEmail(email: string): { id: number; email: string } | null;
    userOf(account: unknown): Row;
    signIn(email: string): string;
    dataFor(email: string): { members: Row[]; tickets: Row[]; links: Row[]; weeks: Row[] };
  };
  requests: RecordedRequest[];
  failNext(rule: FailureRule): void;
  clearFailures(): void;
  stop(): Promise<void>;
}

interface StandInModule {
  startVendorService(options: {
    port?: number;
    seed?: boolean | { accounts: StandInAccount[] };
  }): Promise<VendorStandIn>;
  seedCongregation: StandInAccount & { data: Record<string, Row[]> };
}

const MODULE_PATH = '../../stand-ins/vendor-service.mjs';

export async function loadStandIn(): Promise<StandInModule> {
  return (await import(/* @vite-ignore */ MODULE_PATH)) as StandInModule;
}

export async function startStandIn(
  seed: boolean | { accounts: StandInAccount[] } = true,
): Promise<VendorStandIn> {
  return (await loadStandIn()).startVendorService({ port: 0, seed });
}

/** The requests to one endpoint, as "METHOD endpoint". */
export function requestLine(request: RecordedRequest): string {
  return `${request.method} ${request.endpoint}`;
}
