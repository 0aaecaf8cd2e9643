#!/usr/bin/env node
// The "web browser" of a test profile: the desktop's handler of http and https links. It opens
// the address as a browser would (following redirects, so Google's consent stand-in sends it
// back to the application's loopback callback) and appends what it saw, as one JSON line, to the
// file named by TAMRODEL_TEST_BROWSER_LOG.
import { appendFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const DESKTOP_FILE = 'tamrodel-test-browser.desktop';

/** Makes this script the profile's default handler of http and https links. */
export function installTestBrowser(profile) {
  const applications = join(profile.env.XDG_DATA_HOME, 'applications');
  mkdirSync(applications, { recursive: true });
  const script = fileURLToPath(import.meta.url);
  writeFileSync(
    join(applications, DESKTOP_FILE),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Test browser',
      `Exec="${process.execPath}" "${script}" %u`,
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;',
      'NoDisplay=true',
      '',
    ].join('\n'),
  );
  writeFileSync(
    join(profile.env.XDG_CONFIG_HOME, 'mimeapps.list'),
    [
      '[Default Applications]',
      `x-scheme-handler/http=${DESKTOP_FILE}`,
      `x-scheme-handler/https=${DESKTOP_FILE}`,
      '',
    ].join('\n'),
  );
}

async function browse(address) {
  const visits = [];
  let url = address;
  for (let hop = 0; hop < 5; hop += 1) {
    const response = await fetch(url, { redirect: 'manual' });
    const location = response.headers.get('location');
    visits.push({ url, status: response.status, page: location ? '' : await response.text() });
    if (!location) break;
    url = new URL(location, url).href;
  }
  return visits;
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const log = process.env.TAMRODEL_TEST_BROWSER_LOG;
  const address = process.argv[2];
  const record = await browse(address).then(
    (visits) => ({ address, visits }),
    (error) => ({ address, error: String(error) }),
  );
  if (log) appendFileSync(log, `${JSON.stringify(record)}\n`);
}
