// Which endpoint answers which path under /api, and the bearer-token check in front of them.
import { authEndpoint } from './auth-endpoint.mjs';
import { labelsEndpoint } from './labels-endpoint.mjs';
import { membersEndpoint, ticketsEndpoint } from './records-endpoints.mjs';
import { refusal } from './http-io.mjs';
import { syncEndpoint } from './sync-endpoint.mjs';
import { templatesEndpoint } from './templates-endpoint.mjs';
import { serviceTexts } from './texts.mjs';
import { updatesEndpoint } from './updates-endpoint.mjs';

export const endpoints = Object.freeze({
  'auth.php': authEndpoint,
  'sync.php': syncEndpoint,
  'members.php': membersEndpoint,
  'tickets.php': ticketsEndpoint,
  'email-templates.php': templatesEndpoint,
  'updates.php': updatesEndpoint,
  'generate-labels-pdf.php': labelsEndpoint,
});

function bearerToken(headers) {
  const match = /^Bearer (\S+)$/.exec(headers.authorization ?? '');
  return match ? match[1] : null;
}

/**
 * Answers one request. ctx: { state, endpoint, method, action, query, headers, body, isJson }.
 * Endpoints that need the token get `account` and `session` added to ctx.
 */
export function route(ctx) {
  const endpoint = Object.hasOwn(endpoints, ctx.endpoint) ? endpoints[ctx.endpoint] : null;
  if (!endpoint) return refusal(404, serviceTexts.notFound);
  if (endpoint.needsToken(ctx)) {
    const signedIn = ctx.state.bearer(bearerToken(ctx.headers));
    if (!signedIn) return refusal(401, serviceTexts.tokenRequired);
    return endpoint.handle({ ...ctx, ...signedIn });
  }
  return endpoint.handle(ctx);
}
