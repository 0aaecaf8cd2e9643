// The Google stand-in's protocol: consent with state and PKCE, code exchange, refresh, user
// information and a Gmail send whose raw message it decodes.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { after, before, describe, test } from 'node:test';
import { startGoogleService, testAccount, testClient } from './google-service.mjs';

const verifier = 'v'.repeat(43);
const challenge = createHash('sha256').update(verifier).digest('base64url');
const redirectUri = 'http://localhost:3850/oauth/callback';

const post = (url, fields) =>
  fetch(url, { method: 'POST', body: new URLSearchParams(fields) }).then(async (r) => ({
    status: r.status,
    body: await r.json(),
  }));

describe('Google stand-in', () => {
  let google;
  before(async () => {
    google = await startGoogleService({ authPort: 0, gmailPort: 0 });
  });
  after(() => google.stop());

  async function consentCode(extra = {}) {
    const url = new URL(google.authUrl);
    const params = {
      client_id: testClient.id,
      redirect_uri: redirectUri,
      response_type: 'code',
      scope: 'openid email profile https://www.googleapis.com/auth/gmail.send',
      state: 'st',
      code_challenge: challenge,
      code_challenge_method: 'S256',
      ...extra,
    };
    for (const [k, v] of Object.entries(params)) url.searchParams.set(k, v);
    const answer = await fetch(url, { redirect: 'manual' });
    if (answer.status !== 302) return { status: answer.status };
    const back = new URL(answer.headers.get('location'));
    return { status: 302, back, code: back.searchParams.get('code') };
  }

  const exchange = (code, fields = {}) =>
    post(google.tokenUrl, {
      code,
      client_id: testClient.id,
      client_secret: testClient.secret,
      redirect_uri: redirectUri,
      grant_type: 'authorization_code',
      code_verifier: verifier,
      ...fields,
    });

  test('consent redirects back with a code and the state; the code needs its verifier', async () => {
    const { back, code } = await consentCode();
    assert.equal(`${back.origin}${back.pathname}`, redirectUri);
    assert.equal(back.searchParams.get('state'), 'st');
    assert.equal((await consentCode({ code_challenge_method: 'plain' })).status, 400);

    assert.equal((await exchange(code, { code_verifier: 'w'.repeat(43) })).status, 400);
    const { code: fresh } = await consentCode();
    const granted = await exchange(fresh);
    assert.equal(granted.status, 200);
    assert.equal(granted.body.expires_in, 3599);
    assert.equal((await exchange(fresh)).body.error, 'invalid_grant'); // used once only

    const info = await fetch(google.userinfoUrl, {
      headers: { authorization: `Bearer ${granted.body.access_token}` },
    }).then((r) => r.json());
    assert.deepEqual([info.email, info.name], [testAccount.email, testAccount.name]);

    const refreshed = await post(google.tokenUrl, {
      refresh_token: granted.body.refresh_token,
      client_id: testClient.id,
      client_secret: testClient.secret,
      grant_type: 'refresh_token',
    });
    assert.equal(refreshed.status, 200);
    assert.notEqual(refreshed.body.access_token, granted.body.access_token);
    const revoked = await post(google.tokenUrl, {
      refresh_token: 'unknown',
      client_id: testClient.id,
      client_secret: testClient.secret,
      grant_type: 'refresh_token',
    });
    assert.deepEqual([revoked.status, revoked.body.error], [400, 'invalid_grant']);
  });

  test('Gmail decodes the raw message and refuses an unknown token', async () => {
    const { code } = await consentCode();
    const { body: tokens } = await exchange(code);
    const raw = Buffer.from(
      'From: =?UTF-8?B?157XqdeUINeb15TXnw==?= <a@x.org>\r\nTo: b@x.org\r\n' +
        'Subject: =?UTF-8?B?16nXnNeV150=?=\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nhi',
    ).toString('base64url');
    const send = (accessToken) =>
      fetch(`${google.gmailOrigin}/gmail/v1/users/me/messages/send`, {
        method: 'POST',
        headers: { authorization: `Bearer ${accessToken}`, 'content-type': 'application/json' },
        body: JSON.stringify({ raw }),
      });
    assert.equal((await send('nope')).status, 401);
    assert.equal((await send(tokens.access_token)).status, 200);
    const [message] = google.messages;
    assert.equal(message.parsed.subject, 'שלום');
    assert.equal(message.parsed.from.value[0].name, 'משה כהן');

    google.failNext('/token', 500, { error: 'backend_error' });
    assert.deepEqual(await exchange('x'), { status: 500, body: { error: 'backend_error' } });
  });
});
