// Failures that a test asks for, each matched against the next requests and used up.
//
// A rule: { path, method, action, times = 1, mode, status, body, contentType, delayMs,
//           releaseAfterMs, apply }
//   path     endpoint name ("sync.php"), or a full path ("/api/sync.php"); any when left out
//   method   "GET", "POST", ...; any when left out
//   action   the query's `action`; any when left out
//   mode     "status" (default): answer `status` (500) with `body`: an object is sent as JSON,
//              a string as it stands (`contentType`, "text/html" by default), null as no body;
//              without `body`, { success: false, error: "Injected failure" }
//            "hang": never answer; the connection stays open until stop()
//            "stall-body": send the status and headers of the real answer, then withhold its
//              body until `releaseAfterMs` has passed (until stop() without it)
//            "delay": wait `delayMs`, then send the real answer
//            "malformed-json": answer `status` (200) typed as JSON with a cut-off JSON text
//   apply    whether a "status", "hang" or "malformed-json" request still takes effect on the
//            service's state (false by default); "delay" and "stall-body" always take effect
//            (the service did its work, only the answer is slow)
import { jsonAnswer, rawAnswer } from './http-io.mjs';
import { serviceTexts } from './texts.mjs';

const MODES = new Set(['status', 'hang', 'stall-body', 'delay', 'malformed-json']);

export function normaliseRule(rule = {}) {
  const mode = rule.mode ?? 'status';
  if (!MODES.has(mode)) throw new Error(`unknown failure mode ${mode}`);
  const path = rule.path === undefined ? undefined : String(rule.path).replace(/^.*\//, '');
  return {
    ...rule,
    mode,
    path,
    method: rule.method?.toUpperCase(),
    times: rule.times ?? 1,
    apply: mode === 'stall-body' || mode === 'delay' || rule.apply === true,
  };
}

export function createFailureQueue() {
  const rules = [];
  return {
    add(rule) {
      rules.push(normaliseRule(rule));
    },
    clear() {
      rules.length = 0;
    },
    get pending() {
      return rules.length;
    },
    /** Takes (and uses up one time of) the first rule matching a request, or null. */
    take({ endpoint, method, action }) {
      const index = rules.findIndex(
        (r) =>
          (r.path === undefined || r.path === endpoint) &&
          (r.method === undefined || r.method === method) &&
          (r.action === undefined || r.action === action),
      );
      if (index < 0) return null;
      const rule = rules[index];
      if (--rule.times <= 0) rules.splice(index, 1);
      return rule;
    },
  };
}

/** The answer a "status" or "malformed-json" rule sends in place of the real one. */
export function injectedAnswer(rule) {
  if (rule.mode === 'malformed-json') {
    return rawAnswer(
      rule.status ?? 200,
      'application/json; charset=utf-8',
      '{"success": true, "data": {"mem',
    );
  }
  const status = rule.status ?? 500;
  if (rule.body === undefined)
    return jsonAnswer(status, { success: false, error: serviceTexts.injectedFailure });
  if (rule.body === null) return rawAnswer(status, rule.contentType, '');
  if (typeof rule.body === 'string')
    return rawAnswer(status, rule.contentType ?? 'text/html; charset=utf-8', rule.body);
  return jsonAnswer(status, rule.body);
}
