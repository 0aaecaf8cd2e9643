// The SMTP relay stand-in: implicit TLS under the test authority, login, and kept messages.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { connect } from 'node:tls';
import { startMailRelay, testAuthorityFile, testSender } from './mail-relay.mjs';

// A plain SMTP dialogue over TLS: each line sent, the relay's reply read (last line of it).
async function dialogue(port, lines) {
  const socket = connect({ host: '127.0.0.1', port, ca: readFileSync(testAuthorityFile) });
  let buffer = '';
  const waiting = [];
  socket.on('data', (chunk) => {
    buffer += chunk;
    for (;;) {
      const match = /^(\d{3}) .*\r\n/m.exec(buffer);
      if (!match) break;
      const reply = buffer.slice(0, match.index + match[0].length);
      buffer = buffer.slice(match.index + match[0].length);
      waiting.shift()?.(reply.trim().split('\r\n').pop());
    }
  });
  const next = () => new Promise((resolve) => waiting.push(resolve));
  const replies = [await next()];
  for (const line of lines) {
    const reply = next();
    socket.write(`${line}\r\n`);
    replies.push(await reply);
  }
  socket.end();
  return replies;
}

const plain = (user, password) => Buffer.from(`\0${user}\0${password}`).toString('base64');

describe('SMTP relay stand-in', () => {
  let relay;
  before(async () => {
    relay = await startMailRelay({ port: 0 });
  });
  after(() => relay.stop());

  test('takes a message after a login over implicit TLS', async () => {
    const replies = await dialogue(relay.port, [
      'EHLO test',
      `AUTH PLAIN ${plain(testSender.email, testSender.password)}`,
      'NOOP',
      `MAIL FROM:<${testSender.email}>`,
      'RCPT TO:<d@x.org>',
      'DATA',
      'Subject: hi\r\n\r\nbody\r\n.',
      'QUIT',
    ]);
    assert.deepEqual(
      replies.map((r) => r.slice(0, 3)),
      ['220', '250', '235', '250', '250', '250', '354', '250', '221'],
    );
    const [message] = relay.messages;
    assert.deepEqual([message.from, message.to, message.parsed.subject], [testSender.email, ['d@x.org'], 'hi']);
  });

  test('refuses a wrong password with 535', async () => {
    const replies = await dialogue(relay.port, ['EHLO test', `AUTH PLAIN ${plain(testSender.email, 'x')}`]);
    assert.match(replies[2], /^535 /);
  });
});
