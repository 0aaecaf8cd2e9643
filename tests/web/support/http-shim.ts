// The host's HTTP plugin as the page sees it, served by Node's own HTTP client on loopback:
// fetch -> rid, fetch_send -> status and headers, fetch_read_body -> the whole body, and the
// two cancel commands.
import { request as httpRequest, type ClientRequest, type IncomingMessage } from 'node:http';

interface ClientConfig {
  method: string;
  url: string;
  headers: [string, string][];
  data: string | null;
}

interface Pending {
  config: ClientConfig;
  request?: ClientRequest;
  cancel?: () => void;
  canceled?: boolean;
}

export class HttpShim {
  private nextRid = 1;
  private readonly pending = new Map<number, Pending>();
  private readonly responses = new Map<number, { response: IncomingMessage; cancel: () => void }>();
  /** Every request the page made through the plugin. */
  readonly sent: ClientConfig[] = [];

  handle(command: string, args: Record<string, unknown>): Promise<unknown> {
    switch (command) {
      case 'fetch':
        return Promise.resolve(this.open(args.clientConfig as ClientConfig));
      case 'fetch_send':
        return this.send(args.rid as number);
      case 'fetch_read_body':
        return this.readBody(args.rid as number);
      case 'fetch_cancel':
        this.cancel(args.rid as number);
        return Promise.resolve(null);
      case 'fetch_cancel_body':
        this.responses.get(args.rid as number)?.cancel();
        this.responses.delete(args.rid as number);
        return Promise.resolve(null);
      default:
        return Promise.reject(`Command ${command} not found`);
    }
  }

  private open(config: ClientConfig): number {
    const rid = this.nextRid++;
    this.pending.set(rid, { config });
    this.sent.push(config);
    return rid;
  }

  private cancel(rid: number): void {
    const entry = this.pending.get(rid);
    if (!entry) return;
    entry.canceled = true;
    entry.cancel?.();
  }

  private send(rid: number): Promise<unknown> {
    const entry = this.pending.get(rid);
    if (!entry) return Promise.reject(`resource id ${rid} is invalid`);
    if (entry.canceled) return Promise.reject('Request canceled');
    const { config } = entry;
    return new Promise((resolve, reject) => {
      const request = httpRequest(config.url, {
        method: config.method,
        headers: Object.fromEntries(config.headers),
      });
      entry.request = request;
      entry.cancel = () => {
        request.destroy();
        reject('Request canceled');
      };
      request.on('error', (error) => reject(`error sending request: ${error.message}`));
      request.on('response', (response) => {
        this.pending.delete(rid);
        const responseRid = this.nextRid++;
        this.responses.set(responseRid, { response, cancel: () => response.destroy() });
        const headers: [string, string][] = [];
        for (let i = 0; i < response.rawHeaders.length; i += 2) {
          headers.push([response.rawHeaders[i].toLowerCase(), response.rawHeaders[i + 1]]);
        }
        resolve({
          status: response.statusCode ?? 0,
          statusText: response.statusMessage ?? '',
          url: config.url,
          headers,
          rid: responseRid,
        });
      });
      if (config.data !== null) request.write(Buffer.from(config.data, 'base64'));
      request.end();
    });
  }

  private readBody(rid: number): Promise<unknown> {
    const entry = this.responses.get(rid);
    if (!entry) return Promise.reject(`resource id ${rid} is invalid`);
    return new Promise((resolve, reject) => {
      const chunks: Buffer[] = [];
      entry.response.on('data', (chunk: Buffer) => chunks.push(chunk));
      entry.response.on('end', () => {
        this.responses.delete(rid);
        resolve({ data: Buffer.concat(chunks).toString('base64') });
      });
      entry.response.on('error', (error) => reject(`error reading body: ${error.message}`));
    });
  }
}
