// The vendor stand-in's update offer: version order, dismissed versions and the downloads.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { call, login } from './service-calls.mjs';
import { startVendorService } from './vendor-service.mjs';
import { compareVersions } from './vendor/updates-endpoint.mjs';

describe('vendor stand-in: update offer', () => {
  let service;
  let token;
  before(async () => {
    service = await startVendorService({ port: 0, seed: true });
    token = (await login(service)).token;
  });
  after(() => service.stop());

  test('compares versions number by number', () => {
    for (const [a, b, expected] of [
      ['1.2.3', '1.2.3', 0],
      ['1.0', '1.0.0', 0],
      ['1.0.1', '1.0.0', 1],
      ['1.10.0', '1.9.9', 1],
      ['1.0.0', '1.0.1', -1],
      ['0.9', '1.0.0', -1],
      ['1.x.0', '1.0.0', 0],
      ['', '0.0.1', -1],
    ]) {
      assert.equal(compareVersions(a, b), expected, `${a} vs ${b}`);
    }
  });

  test('serves the offered file and stops offering a version the account dismissed', async () => {
    const bytes = Buffer.from('!<arch>\ndebian-binary 2.0\n');
    service.state.offerUpdate({ origin: service.origin, version: '1.1.0', name: 'tamrodel 1.1.0.deb', bytes });
    const check = () =>
      call(service, 'GET', 'updates.php?action=check', { token, headers: { 'X-App-Version': '1.0.0' } });
    const offered = (await check()).json;
    assert.equal(offered.update_available, true);
    assert.equal(offered.download_url, `${service.origin}/downloads/tamrodel%201.1.0.deb`);

    const file = await fetch(offered.download_url);
    assert.equal(file.status, 200);
    assert.deepEqual(Buffer.from(await file.arrayBuffer()), bytes);
    assert.equal((await fetch(`${service.origin}/downloads/other.deb`)).status, 404);

    await call(service, 'POST', 'updates.php?action=dismiss', { token, body: { version: '1.1.0' } });
    assert.equal((await check()).json.update_available, false);
    service.state.offerUpdate({ origin: service.origin, version: '1.2.0', name: 'b.deb', bytes });
    assert.equal((await check()).json.update_available, true);
  });
});
