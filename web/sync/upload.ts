// Uploads of the whole local data set. They run one at a time, each reading the data set when
// it starts; requests that arrive while one runs wait together for the next. Local data goes up
// only under the account whose download it came from, and a change that has not reached that
// account stays marked until an upload succeeds.
import { apiUploadData } from '../account/sync-api';
import { isAuthenticated, storedAccountId } from '../account/stored-sign-in';
import { exclusive } from './lane';
import { buildSyncSnapshot } from './snapshot';
import {
  clearUploadPending,
  getDataAccount,
  getUploadPending,
  markUploadPending,
} from '../data/sync-marks';
import { messageOf, syncTexts } from './texts';

export type UploadOutcome =
  | { kind: 'done' }
  | { kind: 'signed-out' }
  | { kind: 'other-account' }
  | { kind: 'failed'; error: string; refused: boolean };

/** The outcome's error text, or null for a done upload. */
export function uploadError(outcome: UploadOutcome): string | null {
  switch (outcome.kind) {
    case 'done':
      return null;
    case 'signed-out':
      return syncTexts.notSignedIn;
    case 'other-account':
      return syncTexts.otherAccount;
    case 'failed':
      return outcome.error;
  }
}

/** One upload, now. Callers run it inside the lane. */
export async function uploadInLane(account: string | null = storedAccountId()): Promise<UploadOutcome> {
  if (!(await isAuthenticated())) {
    console.log('Cloud sync skipped: user not logged in');
    return { kind: 'signed-out' };
  }
  const owner = await getDataAccount();
  if (account === null || owner !== account) {
    console.warn('Cloud upload skipped: the local data was not downloaded for the signed-in account');
    return { kind: 'other-account' };
  }
  console.log('[uploadCurrentData] Starting sync to cloud...');
  const pendingSeen = await getUploadPending();
  const snapshot = await buildSyncSnapshot();
  console.log(
    `[uploadCurrentData] Uploading: ${snapshot.members.length} members, ${snapshot.tickets.length} tickets, ${snapshot.links.length} links, ${snapshot.weeks.length} weeks`,
  );
  console.log(
    '[uploadCurrentData] Link details being sent:',
    snapshot.links
      .map((l) => `${l.member_code}/${l.ticket_code}=>₪${l.bid_price}|${l.payment_status}`)
      .join(', '),
  );
  const result = await apiUploadData(snapshot);
  if (result.success) {
    await clearUploadPending(pendingSeen);
    console.log('[uploadCurrentData] Sync to cloud completed successfully');
    return { kind: 'done' };
  }
  console.error('[uploadCurrentData] Sync to cloud failed:', result.error);
  if (pendingSeen === null) await markUploadPending();
  return { kind: 'failed', error: result.error ?? '', refused: result.refused === true };
}

let waiting: Promise<UploadOutcome> | null = null;

/** Joins the upload that has not started yet, or queues one behind the running one. */
export function requestUpload(): Promise<UploadOutcome> {
  if (waiting) return waiting;
  const queued: Promise<UploadOutcome> = exclusive(() => {
    if (waiting === queued) waiting = null;
    return uploadInLane();
  });
  waiting = queued;
  queued.catch(() => undefined);
  return queued;
}

/**
 * Uploads the local data set after a local change (which marked itself as not uploaded when it
 * was written). Refusals and an unreachable service are only logged; a failure to read the local
 * data reaches the caller.
 */
export async function uploadCurrentData(): Promise<void> {
  await requestUpload();
}

/** Runs a job whose failure must not reach anyone; it is logged. */
export async function runNonBlocking(job: () => Promise<unknown>): Promise<void> {
  try {
    await job();
  } catch (failure) {
    const message = failure instanceof Error || typeof failure === 'string' ? messageOf(failure) : syncTexts.unknownError;
    console.error('Cloud sync error (non-blocking):', message);
  }
}

/** Starts an upload in the background. */
export function startBackgroundUpload(): void {
  void runNonBlocking(uploadCurrentData);
}
