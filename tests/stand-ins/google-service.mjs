#!/usr/bin/env node
// A stand-in of Google's sign-in and Gmail endpoints for tests, on loopback: the consent page
// (which grants at once and redirects to the client's loopback address), the token endpoint
// (code exchange with PKCE, refresh), user information, and the Gmail API's messages.send, whose
// raw messages it decodes. Every request is recorded; the next answer of a path can be replaced.
// Run by hand: node tests/stand-ins/google-service.mjs
import { createHash, randomBytes } from 'node:crypto';
import { createServer } from 'node:http';
import { pathToFileURL } from 'node:url';
import { simpleParser } from 'mailparser';

export const DEFAULT_AUTH_PORT = 38920;
export const DEFAULT_GMAIL_PORT = 38921;
export const testClient = Object.freeze({
  id: 'tamrodel-test-client.apps.example',
  secret: 'test-client-secret',
});
export const testAccount = Object.freeze({ email: 'office@gmail.example', name: 'משרד בית הכנסת' });
export const GMAIL_SEND_SCOPE = 'https://www.googleapis.com/auth/gmail.send';

const token = (prefix) => `${prefix}${randomBytes(24).toString('base64url')}`;
const s256 = (verifier) => createHash('sha256').update(verifier).digest('base64url');

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

function send(res, status, body, headers = {}) {
  const text = typeof body === 'string' ? body : JSON.stringify(body);
  const type = typeof body === 'string' ? 'text/plain; charset=utf-8' : 'application/json';
  res.writeHead(status, { 'content-type': type, ...headers });
  res.end(text);
}

const bearer = (req) => /^Bearer (.+)$/.exec(req.headers.authorization ?? '')?.[1];

/**
 * Starts the stand-in. Answers { authUrl, tokenUrl, userinfoUrl, gmailOrigin, requests,
 * consents, messages, accessTokens, refreshTokens, failNext(path, status, body), stop() }.
 */
export async function startGoogleService({
  authPort = DEFAULT_AUTH_PORT,
  gmailPort = DEFAULT_GMAIL_PORT,
  host = '127.0.0.1',
  client = testClient,
  account = testAccount,
} = {}) {
  const codes = new Map(); // code -> { redirectUri, challenge }
  const accessTokens = new Set();
  const refreshTokens = new Set();
  const requests = [];
  const consents = [];
  const messages = [];
  const injected = new Map(); // path -> [{ status, body }]

  function issueTokens(withRefresh) {
    const answer = {
      access_token: token('ya29.'),
      expires_in: 3599,
      scope: `openid email profile ${GMAIL_SEND_SCOPE}`,
      token_type: 'Bearer',
      id_token: token('eyJ.'),
    };
    accessTokens.add(answer.access_token);
    if (withRefresh) {
      answer.refresh_token = token('1//');
      refreshTokens.add(answer.refresh_token);
    }
    return answer;
  }

  function consent(url, res) {
    const params = Object.fromEntries(url.searchParams);
    consents.push(params);
    const ok =
      params.client_id === client.id &&
      params.response_type === 'code' &&
      params.redirect_uri &&
      params.state &&
      params.code_challenge &&
      params.code_challenge_method === 'S256' &&
      params.scope?.split(' ').includes(GMAIL_SEND_SCOPE);
    if (!ok) return send(res, 400, 'invalid consent request');
    const code = token('4/0A');
    codes.set(code, { redirectUri: params.redirect_uri, challenge: params.code_challenge });
    const back = new URL(params.redirect_uri);
    back.searchParams.set('code', code);
    back.searchParams.set('state', params.state);
    back.searchParams.set('scope', params.scope);
    res.writeHead(302, { location: back.href });
    res.end();
  }

  function tokenEndpoint(form, res) {
    if (form.get('client_id') !== client.id || form.get('client_secret') !== client.secret) {
      return send(res, 401, { error: 'invalid_client', error_description: 'Unauthorized' });
    }
    const invalidGrant = { error: 'invalid_grant', error_description: 'Bad Request' };
    if (form.get('grant_type') === 'authorization_code') {
      const issued = codes.get(form.get('code'));
      codes.delete(form.get('code'));
      const verifier = form.get('code_verifier');
      if (
        !issued ||
        issued.redirectUri !== form.get('redirect_uri') ||
        !verifier ||
        s256(verifier) !== issued.challenge
      ) {
        return send(res, 400, invalidGrant);
      }
      return send(res, 200, issueTokens(true));
    }
    if (form.get('grant_type') === 'refresh_token') {
      if (!refreshTokens.has(form.get('refresh_token'))) return send(res, 400, invalidGrant);
      return send(res, 200, issueTokens(false));
    }
    return send(res, 400, { error: 'unsupported_grant_type' });
  }

  async function gmailSend(req, body, res) {
    if (!accessTokens.has(bearer(req))) {
      return send(res, 401, {
        error: { code: 401, message: 'Request had invalid authentication credentials.' },
      });
    }
    const raw = Buffer.from(JSON.parse(body).raw, 'base64url');
    const parsed = await simpleParser(raw);
    messages.push({ raw: raw.toString('utf8'), parsed });
    send(res, 200, { id: token('m'), threadId: token('t'), labelIds: ['SENT'] });
  }

  async function handle(req, res) {
    const url = new URL(req.url ?? '/', 'http://stand-in');
    const body = await readBody(req);
    requests.push({ method: req.method, path: url.pathname, headers: { ...req.headers }, body });
    const replacement = injected.get(url.pathname)?.shift();
    if (replacement) return send(res, replacement.status, replacement.body);
    const route = `${req.method} ${url.pathname}`;
    if (route === 'GET /o/oauth2/v2/auth') return consent(url, res);
    if (route === 'POST /token') return tokenEndpoint(new URLSearchParams(body), res);
    if (route === 'GET /oauth2/v2/userinfo') {
      if (!accessTokens.has(bearer(req))) return send(res, 401, { error: 'unauthorized' });
      return send(res, 200, { id: '1077', email: account.email, name: account.name });
    }
    if (route === 'POST /gmail/v1/users/me/messages/send') return gmailSend(req, body, res);
    send(res, 404, 'not found');
  }

  const listen = (port) =>
    new Promise((resolve, reject) => {
      const server = createServer((req, res) => {
        handle(req, res).catch((error) => {
          if (!res.headersSent) send(res, 500, String(error));
          else res.destroy();
        });
      });
      server.once('error', reject);
      server.listen(port, host, () => resolve(server));
    });
  const auth = await listen(authPort);
  const gmail = await listen(gmailPort);
  const origin = (server) => `http://${host}:${server.address().port}`;

  return {
    authUrl: `${origin(auth)}/o/oauth2/v2/auth`,
    tokenUrl: `${origin(auth)}/token`,
    userinfoUrl: `${origin(auth)}/oauth2/v2/userinfo`,
    gmailOrigin: origin(gmail),
    requests,
    consents,
    messages,
    accessTokens,
    refreshTokens,
    /** The next request to `path` gets this answer instead (body: text or JSON value). */
    failNext(path, status, body) {
      injected.set(path, [...(injected.get(path) ?? []), { status, body }]);
    },
    async stop() {
      for (const server of [auth, gmail]) {
        server.closeAllConnections();
        await new Promise((resolve) => server.close(() => resolve()));
      }
    },
  };
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const service = await startGoogleService();
  console.log(`Google stand-in: sign-in at ${service.authUrl}, Gmail at ${service.gmailOrigin}`);
  console.log(`  client ${testClient.id} / ${testClient.secret}; Ctrl+C ends it.`);
  const end = () => service.stop().then(() => process.exit(0));
  process.once('SIGINT', end);
  process.once('SIGTERM', end);
}
