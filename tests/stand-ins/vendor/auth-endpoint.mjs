// auth.php: login, automatic login with a refresh token, password reset, logout and the
// current user. A refresh token is issued only when the login asks to be remembered; each
// automatic login replaces it with a new one.
import { jsonAnswer, refusal } from './http-io.mjs';
import { toFlag } from './data-set.mjs';
import { serviceTexts } from './texts.mjs';

const OPEN_ACTIONS = new Set(['login', 'auto-login', 'forgot-password']);
const METHODS = {
  login: 'POST',
  'auto-login': 'POST',
  'forgot-password': 'POST',
  logout: 'POST',
  me: 'GET',
};
const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const looksLikeEmail = (v) => typeof v === 'string' && /^[^\s@]+@[^\s@]+$/.test(v.trim());

function login({ state, body }) {
  if (!isObject(body)) return refusal(400, serviceTexts.invalidJson);
  if (!body.email || !body.password) return refusal(400, serviceTexts.credentialsRequired);
  const account = state.checkPassword(body.email, body.password);
  if (!account) return refusal(401, serviceTexts.wrongCredentials);
  const session = state.newSession();
  const answer = { success: true, token: state.issueBearer(account, session) };
  if (toFlag(body.remember_me, 0) === 1)
    answer.refresh_token = state.issueRefresh(account, session);
  answer.user = state.userOf(account);
  return jsonAnswer(200, answer);
}

function autoLogin({ state, body }) {
  if (!isObject(body)) return refusal(400, serviceTexts.invalidJson);
  const found = state.refresh(body.refresh_token);
  if (!found) return refusal(401, serviceTexts.refreshTokenRefused);
  state.refreshTokens.delete(body.refresh_token);
  return jsonAnswer(200, {
    success: true,
    token: state.issueBearer(found.account, found.session),
    refresh_token: state.issueRefresh(found.account, found.session),
    user: state.userOf(found.account),
  });
}

// Answers the same whether or not the address has an account, so that it tells nobody which
// addresses are registered; nothing is mailed here, the request is only recorded.
function forgotPassword({ state, body }) {
  if (!isObject(body)) return refusal(400, serviceTexts.invalidJson);
  if (!looksLikeEmail(body.email)) return refusal(400, serviceTexts.emailRequired);
  state.passwordResets.push({ email: body.email.trim(), at: new Date().toISOString() });
  return jsonAnswer(200, { success: true });
}

function logout({ state, session }) {
  state.endSession(session);
  return jsonAnswer(200, { success: true });
}

function me({ state, account }) {
  return jsonAnswer(200, { success: true, user: state.userOf(account) });
}

const HANDLERS = { login, 'auto-login': autoLogin, 'forgot-password': forgotPassword, logout, me };

export const authEndpoint = {
  needsToken: (ctx) => !OPEN_ACTIONS.has(ctx.action),
  handle(ctx) {
    const handler = HANDLERS[ctx.action];
    if (!handler) return refusal(400, serviceTexts.unknownAction);
    if (ctx.method !== METHODS[ctx.action]) return refusal(405, serviceTexts.methodNotAllowed);
    return handler(ctx);
  },
};
