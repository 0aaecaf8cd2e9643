// Small HTTP helpers for the stand-in's own tests.
import { seedCongregation } from './vendor-service.mjs';

/** One request to `service.url + '/' + path`; answers status, headers, text and parsed JSON. */
export async function call(service, method, path, { token, body, headers = {}, signal } = {}) {
  const init = { method, headers: { ...headers }, signal };
  if (token) init.headers.Authorization = `Bearer ${token}`;
  if (body !== undefined) {
    init.headers['Content-Type'] ??= 'application/json';
    init.body = typeof body === 'string' ? body : JSON.stringify(body);
  }
  const res = await fetch(`${service.url}/${path}`, init);
  const text = await res.text();
  let json;
  try {
    json = JSON.parse(text);
  } catch {
    json = undefined;
  }
  return { status: res.status, headers: res.headers, text, json };
}

export async function login(
  service,
  { email = seedCongregation.email, password = seedCongregation.password, remember = false } = {},
) {
  const answer = await call(service, 'POST', 'auth.php?action=login', {
    body: { email, password, remember_me: remember },
  });
  return answer.json;
}
