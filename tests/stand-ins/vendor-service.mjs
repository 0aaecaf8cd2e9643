#!/usr/bin/env node
// A stand-in of the vendor's web service for tests, on loopback: the JSON endpoints under /api
// and the downloadable new versions under /downloads, with their own state per instance,
// failures on request, and a record of every request.
// Run by hand: node tests/stand-ins/vendor-service.mjs --seed [--port 38917] [--host 127.0.0.1]
import { createServer } from 'node:http';
import { pathToFileURL } from 'node:url';
import { createFailureQueue, injectedAnswer } from './vendor/failures.mjs';
import {
  answerHeaders,
  corsHeaders,
  parseBody,
  readBody,
  refusal,
  writeAnswer,
} from './vendor/http-io.mjs';
import { answerDownload, DOWNLOADS_ROOT } from './vendor/downloads.mjs';
import { endpoints, route } from './vendor/routes.mjs';
import { applySeed, seedCongregation } from './vendor/seed.mjs';
import { VendorState } from './vendor/state.mjs';

export { seedCongregation } from './vendor/seed.mjs';
export { serviceTexts } from './vendor/texts.mjs';

export const DEFAULT_PORT = 38917;
const API_ROOT = '/api/';

/**
 * Starts one service. `seed`: true for the seeded congregation, or { accounts: [...] } (see
 * VendorState.addAccount). Answers { url (the API root, without a trailing slash), port, state,
 * requests, failNext(rule), clearFailures(), stop() }.
 */
export async function startVendorService({ port = DEFAULT_PORT, host = '127.0.0.1', seed } = {}) {
  const state = new VendorState();
  applySeed(state, seed);
  const failures = createFailureQueue();
  const requests = [];
  const timers = new Set();

  const later = (ms) =>
    new Promise((resolve) => {
      const timer = setTimeout(() => {
        timers.delete(timer);
        resolve();
      }, ms);
      timers.add(timer);
    });

  async function handle(req, res) {
    const url = new URL(req.url ?? '/', 'http://stand-in');
    const parsed = parseBody(await readBody(req));
    const method = req.method ?? 'GET';
    const query = Object.fromEntries(url.searchParams);
    const endpoint = url.pathname.startsWith(API_ROOT) ? url.pathname.slice(API_ROOT.length) : null;
    // receivedAt/answeredAt (ms since 1970) show whether requests overlapped; a request that was
    // never answered keeps status and answeredAt null.
    const record = {
      method,
      path: url.pathname,
      endpoint,
      query,
      headers: { ...req.headers },
      body: parsed.body,
      receivedAt: Date.now(),
      status: null,
      answeredAt: null,
    };
    requests.push(record);
    res.on('finish', () => {
      record.status = res.statusCode;
      record.answeredAt = Date.now();
    });

    if (method === 'OPTIONS') {
      res.writeHead(204, corsHeaders);
      res.end();
      return;
    }
    const ctx = {
      state,
      endpoint,
      method,
      action: query.action,
      query,
      headers: req.headers,
      ...parsed,
    };
    if (url.pathname.startsWith(DOWNLOADS_ROOT)) {
      return writeAnswer(res, answerDownload(state, method, url.pathname));
    }
    const rule = failures.take({ endpoint, method, action: query.action });
    if (!rule) return writeAnswer(res, route(ctx));

    if (rule.mode === 'delay') await later(rule.delayMs ?? 0);
    const answer = rule.apply ? route(ctx) : null;
    if (rule.mode === 'hang') return; // the connection stays open until stop()
    if (rule.mode === 'status' || rule.mode === 'malformed-json') {
      return writeAnswer(res, injectedAnswer(rule));
    }
    if (rule.mode === 'delay') return writeAnswer(res, answer);
    // stall-body: the headers go out now, the body later or never
    res.writeHead(answer.status, answerHeaders(answer));
    res.flushHeaders();
    if (rule.releaseAfterMs !== undefined) {
      await later(rule.releaseAfterMs);
      res.end(answer.body);
    }
  }

  const server = createServer((req, res) => {
    handle(req, res).catch((error) => {
      console.error('[vendor stand-in]', error);
      if (!res.headersSent) writeAnswer(res, refusal(500, 'Internal error'));
      else res.destroy();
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
    url: `http://${host}:${actualPort}/api`,
    origin: `http://${host}:${actualPort}`,
    port: actualPort,
    state,
    requests,
    failNext: (rule) => failures.add(rule),
    clearFailures: () => failures.clear(),
    async stop() {
      for (const timer of timers) clearTimeout(timer);
      timers.clear();
      server.closeAllConnections();
      await new Promise((resolve) => server.close(() => resolve()));
    },
  };
}

function describeSeed(service) {
  const account = service.state.accountByEmail(seedCongregation.email);
  const data = service.state.dataSetOf(account);
  return [
    `Vendor service stand-in listening on ${service.url}`,
    `  endpoints: ${Object.keys(endpoints).join(', ')}`,
    `  account:   ${seedCongregation.email} / ${seedCongregation.password} (${seedCongregation.synagogue_name})`,
    `  data:      ${data.members.length} members, ${data.tickets.length} mitzvot, ` +
      `${data.weeks.length} weeks, ${data.links.length} purchases`,
    '  Ctrl+C ends it.',
  ].join('\n');
}

async function main(argv) {
  const option = (name) => {
    const i = argv.indexOf(name);
    return i >= 0 ? argv[i + 1] : undefined;
  };
  const seeded = argv.includes('--seed');
  const service = await startVendorService({
    port: Number(option('--port') ?? DEFAULT_PORT),
    host: option('--host') ?? '127.0.0.1',
    seed: seeded,
  });
  console.log(
    seeded ? describeSeed(service) : `Vendor service stand-in (no accounts) on ${service.url}`,
  );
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
