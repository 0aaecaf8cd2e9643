// Reading requests and writing answers: bodies, JSON, and the cross-origin headers that let the
// page's own fetch (label PDFs, or the page outside the host) reach the service.
const MAX_BODY_BYTES = 32 * 1024 * 1024;

export const corsHeaders = Object.freeze({
  'access-control-allow-origin': '*',
  'access-control-allow-methods': 'GET, POST, PUT, DELETE, OPTIONS',
  'access-control-allow-headers': 'Content-Type, Authorization, X-App-Version, X-App-Platform',
  'access-control-max-age': '600',
});

export function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY_BYTES) {
        reject(new Error('request body too large'));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

/** The body as the service sees it: parsed JSON, else the raw text; null when empty. */
export function parseBody(buffer) {
  if (buffer.length === 0) return { body: null, isJson: false, raw: '' };
  const raw = buffer.toString('utf8');
  try {
    return { body: JSON.parse(raw), isJson: true, raw };
  } catch {
    return { body: raw, isJson: false, raw };
  }
}

/** An answer to be written: status, content type and body bytes. */
export function jsonAnswer(status, value) {
  return {
    status,
    contentType: 'application/json; charset=utf-8',
    body: Buffer.from(JSON.stringify(value), 'utf8'),
  };
}

export function rawAnswer(status, contentType, body) {
  const bytes = Buffer.isBuffer(body) ? body : Buffer.from(body ?? '', 'utf8');
  return { status, contentType, body: bytes };
}

export function refusal(status, error) {
  return jsonAnswer(status, { success: false, error });
}

export function answerHeaders(answer) {
  const headers = { ...corsHeaders, 'cache-control': 'no-store' };
  if (answer.contentType) headers['content-type'] = answer.contentType;
  if (answer.status !== 204 && answer.status !== 304) {
    headers['content-length'] = String(answer.body.length);
  }
  return headers;
}

export function writeAnswer(res, answer) {
  res.writeHead(answer.status, answerHeaders(answer));
  res.end(answer.status === 204 ? undefined : answer.body);
}
