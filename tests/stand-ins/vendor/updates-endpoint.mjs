// updates.php: the update check (GET, version and platform in headers), and the dismissal and
// version report (POST), which are recorded; a version the account dismissed is not offered
// to it again.
import { jsonAnswer, refusal } from './http-io.mjs';
import { serviceTexts } from './texts.mjs';

const METHODS = { check: 'GET', dismiss: 'POST', report: 'POST' };
const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

/** Compares dotted version texts number by number. */
export function compareVersions(a, b) {
  const pa = String(a)
    .split('.')
    .map((n) => parseInt(n, 10) || 0);
  const pb = String(b)
    .split('.')
    .map((n) => parseInt(n, 10) || 0);
  for (let i = 0; i < Math.max(pa.length, pb.length); i++) {
    const d = (pa[i] ?? 0) - (pb[i] ?? 0);
    if (d !== 0) return Math.sign(d);
  }
  return 0;
}

function check({ state, account, headers }) {
  const version = headers['x-app-version'];
  if (!version) return refusal(400, serviceTexts.versionRequired);
  const offer = state.update;
  const dismissed = state.dismissedVersions.some(
    (entry) => entry.account_id === account.id && entry.version === String(offer.latest_version),
  );
  return jsonAnswer(200, {
    success: true,
    update_available: !dismissed && compareVersions(offer.latest_version, version) > 0,
    current_version: version,
    latest_version: offer.latest_version,
    download_url: offer.download_url,
    release_notes: offer.release_notes,
    file_size: offer.file_size,
  });
}

function dismiss({ state, account, body }) {
  if (!isObject(body)) return refusal(400, serviceTexts.invalidJson);
  if (!body.version) return refusal(400, serviceTexts.versionRequired);
  state.dismissedVersions.push({ account_id: account.id, version: String(body.version) });
  return jsonAnswer(200, { success: true });
}

function report({ state, account, body }) {
  if (!isObject(body)) return refusal(400, serviceTexts.invalidJson);
  if (!body.version) return refusal(400, serviceTexts.versionRequired);
  state.versionReports.push({
    account_id: account.id,
    version: String(body.version),
    platform: body.platform === undefined ? null : String(body.platform),
  });
  return jsonAnswer(200, { success: true });
}

const HANDLERS = { check, dismiss, report };

export const updatesEndpoint = {
  needsToken: () => true,
  handle(ctx) {
    const handler = HANDLERS[ctx.action];
    if (!handler) return refusal(400, serviceTexts.unknownAction);
    if (ctx.method !== METHODS[ctx.action]) return refusal(405, serviceTexts.methodNotAllowed);
    return handler(ctx);
  },
};
