#!/usr/bin/env node
// A stand-in of the SMTP relay for tests, on loopback: implicit TLS with a certificate of the
// test authority that the test build trusts (mail-relay/), login by PLAIN or LOGIN, and every
// accepted message kept with its envelope and decoded.
// Run by hand: node tests/stand-ins/mail-relay.mjs
import { readFileSync } from 'node:fs';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { simpleParser } from 'mailparser';
import { SMTPServer } from 'smtp-server';

export const DEFAULT_PORT = 38922;
export const testSender = Object.freeze({
  email: 'office@gmail.example',
  password: 'abcd efgh ijkl mnop',
});
const folder = fileURLToPath(new URL('./mail-relay/', import.meta.url));
export const testAuthorityFile = `${folder}test-ca.pem`;

/** Starts the relay. Answers { port, messages, logins, stop() }. */
export async function startMailRelay({
  port = DEFAULT_PORT,
  host = '127.0.0.1',
  accounts = { [testSender.email]: testSender.password },
} = {}) {
  const messages = [];
  const logins = [];
  const server = new SMTPServer({
    secure: true,
    key: readFileSync(`${folder}relay-key.pem`),
    cert: readFileSync(`${folder}relay-cert.pem`),
    name: 'relay.test',
    authMethods: ['PLAIN', 'LOGIN'],
    logger: false,
    onAuth(auth, _session, callback) {
      const ok = accounts[auth.username] === auth.password;
      logins.push({ user: auth.username, method: auth.method, ok });
      if (!ok) {
        const error = new Error('Username and Password not accepted');
        error.responseCode = 535;
        return callback(error);
      }
      callback(null, { user: auth.username });
    },
    onData(stream, session, callback) {
      const chunks = [];
      stream.on('data', (chunk) => chunks.push(chunk));
      stream.on('end', async () => {
        const raw = Buffer.concat(chunks);
        messages.push({
          from: session.envelope.mailFrom.address,
          to: session.envelope.rcptTo.map((r) => r.address),
          user: session.user,
          raw: raw.toString('utf8'),
          parsed: await simpleParser(raw),
        });
        callback();
      });
    },
  });
  await new Promise((resolve, reject) => {
    server.server.once('error', reject);
    server.listen(port, host, resolve);
  });
  return {
    port: server.server.address().port,
    messages,
    logins,
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const relay = await startMailRelay();
  console.log(`SMTP relay stand-in (implicit TLS) on 127.0.0.1:${relay.port}`);
  console.log(`  login ${testSender.email} / ${testSender.password}; Ctrl+C ends it.`);
  const end = () => relay.stop().then(() => process.exit(0));
  process.once('SIGINT', end);
  process.once('SIGTERM', end);
}
