// The service's downloadable files (new versions), served without a token at /downloads/<name>.
import { rawAnswer, refusal } from './http-io.mjs';
import { serviceTexts } from './texts.mjs';

export const DOWNLOADS_ROOT = '/downloads/';

/** Answers a GET of /downloads/<name> from `state.downloads` (name -> bytes). */
export function answerDownload(state, method, pathname) {
  if (method !== 'GET') return refusal(405, serviceTexts.methodNotAllowed);
  const name = decodeURIComponent(pathname.slice(DOWNLOADS_ROOT.length));
  const bytes = state.downloads.get(name);
  if (!bytes) return refusal(404, serviceTexts.notFound);
  return rawAnswer(200, 'application/octet-stream', bytes);
}
