// The host loads the application again when the page's process ended after a fault, and marks
// the start page's address so. The mark is read and removed as the page starts (a later reload
// is an ordinary start), and the operator is told once.
const RESTARTED_PARAM = 'restarted';

let restartPending = false;

/** Reads and removes the host's mark from the page's address; called once as the page starts. */
export function notePageRestart(location: Location = window.location, history: History = window.history): void {
  const params = new URLSearchParams(location.search);
  if (!params.has(RESTARTED_PARAM)) return;
  restartPending = true;
  params.delete(RESTARTED_PARAM);
  const query = params.toString();
  history.replaceState(history.state, '', `${location.pathname}${query ? `?${query}` : ''}${location.hash}`);
}

/** True once after a restart by the host: whoever tells the operator takes it. */
export function takePageRestart(): boolean {
  const pending = restartPending;
  restartPending = false;
  return pending;
}
