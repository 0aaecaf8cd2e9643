#!/usr/bin/env node
// A stand-in of the transactional e-mail web API for tests, on loopback: POST /emails with a
// bearer key and a JSON message, answered with the message's id the way the real service
// answers. It keeps every accepted message, refuses chosen recipients, and can answer the next
// request with a chosen status and body (or hang it).
// Run by hand: node tests/stand-ins/email-api-service.mjs [--port 38918] [--key re_test] [--refuse address]...
import { randomUUID } from 'node:crypto';
import { createServer } from 'node:http';
import { pathToFileURL } from 'node:url';

export const DEFAULT_PORT = 38918;

function answer(res, status, body, contentType = 'application/json; charset=utf-8') {
  const bytes = Buffer.from(typeof body === 'string' ? body : JSON.stringify(body), 'utf8');
  res.writeHead(status, { 'content-type': contentType, 'content-length': bytes.length });
  res.end(bytes);
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

const refusalOf = (status, name, message) => ({ statusCode: status, name, message });

/**
 * Starts one service. `apiKey`: the one key it accepts (any non-empty key when absent);
 * `refuse`: recipient addresses it refuses with 422. Answers { url, port, messages, requests,
 * refused (the set of refused addresses), failNext({ status, body, contentType } | { hang: true }),
 * release() (answers the held requests with a new id each), stop() }.
 */
export async function startEmailApiService({ port = DEFAULT_PORT, host = '127.0.0.1', apiKey, refuse = [] } = {}) {
  const messages = [];
  const requests = [];
  const refused = new Set(refuse);
  const injected = [];
  const held = [];

  async function handle(req, res) {
    const raw = await readBody(req);
    const request = { method: req.method, path: req.url, headers: { ...req.headers }, raw };
    requests.push(request);
    const next = injected.shift();
    if (next?.hang) {
      held.push(res);
      return;
    }
    if (next) return answer(res, next.status, next.body ?? '', next.contentType);
    if (req.method !== 'POST' || req.url !== '/emails') {
      return answer(res, 404, refusalOf(404, 'not_found', 'The requested endpoint does not exist.'));
    }
    const key = /^Bearer (.+)$/.exec(req.headers.authorization ?? '')?.[1];
    if (!key) return answer(res, 401, refusalOf(401, 'missing_api_key', 'Missing API key in the authorization header.'));
    if (apiKey !== undefined && key !== apiKey) return answer(res, 403, refusalOf(403, 'validation_error', 'API key is invalid'));
    let message;
    try {
      message = JSON.parse(raw);
    } catch {
      return answer(res, 400, refusalOf(400, 'invalid_json', 'The request body is not valid JSON.'));
    }
    const to = Array.isArray(message?.to) ? message.to : [message?.to];
    if (!message?.from || !message.subject || to.some((address) => typeof address !== 'string' || !address)) {
      return answer(res, 422, refusalOf(422, 'validation_error', 'Missing `from`, `to` or `subject` field.'));
    }
    const refusedAddress = to.find((address) => refused.has(address));
    if (refusedAddress) {
      return answer(res, 422, refusalOf(422, 'validation_error', `Invalid \`to\` field: ${refusedAddress}`));
    }
    const id = randomUUID();
    messages.push({ id, key, fields: Object.keys(message), ...message });
    return answer(res, 200, { id });
  }

  const server = createServer((req, res) => {
    handle(req, res).catch((error) => {
      console.error('[e-mail API stand-in]', error);
      if (!res.headersSent) answer(res, 500, refusalOf(500, 'application_error', 'Internal error'));
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  const actualPort = server.address().port;
  return {
    url: `http://${host}:${actualPort}`,
    port: actualPort,
    messages,
    requests,
    refused,
    failNext: (rule) => injected.push(rule),
    release() {
      for (const res of held.splice(0)) answer(res, 200, { id: randomUUID() });
    },
    async stop() {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(() => resolve()));
    },
  };
}

async function main(argv) {
  const option = (name) => {
    const i = argv.indexOf(name);
    return i >= 0 ? argv[i + 1] : undefined;
  };
  const refuse = argv.flatMap((arg, i) => (arg === '--refuse' && argv[i + 1] ? [argv[i + 1]] : []));
  const service = await startEmailApiService({
    port: Number(option('--port') ?? DEFAULT_PORT),
    host: option('--host') ?? '127.0.0.1',
    apiKey: option('--key'),
    refuse,
  });
  console.log(`E-mail web API stand-in on ${service.url} (POST /emails); Ctrl+C ends it.`);
  const end = () => service.stop().then(() => process.exit(0));
  process.once('SIGINT', end);
  process.once('SIGTERM', end);
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  main(process.argv.slice(2)).catch((error) => {
    console.error(error.message);
    process.exit(1);
  });
}
