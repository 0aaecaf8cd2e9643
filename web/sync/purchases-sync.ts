// Purchase changes: the local write first, then an upload of the whole data set (in the
// background for add, delete, move and reminder marks; awaited for price and payment state).
// Each local write carries its own not-uploaded mark, so an upload that fails or never starts
// leaves the change marked.
import {
  addLink,
  addLinkIfFree,
  deleteLink,
  markReminderSent,
  reassignLink,
  updateLinkBidPrice,
  updateLinkPaymentStatus,
  updateMemberPaymentStatus,
  updateLinkPriceAndMember,
  type PaymentStatus,
  type PurchaseOutcome,
} from '../data';
import { isAuthenticated } from '../account/stored-sign-in';
import { startBackgroundUpload, uploadCurrentData } from './upload';

async function uploadInBackgroundWhileSignedIn(): Promise<void> {
  if (await isAuthenticated()) startBackgroundUpload();
}

/** Records the purchase and answers its local id at once. */
export async function addLinkSync(
  memberId: number,
  ticketId: number,
  weekNumber: number,
  year: number,
  price?: number | null,
): Promise<number> {
  const id = await addLink(memberId, ticketId, weekNumber, year, price);
  await uploadInBackgroundWhileSignedIn();
  return id;
}

/**
 * Records the purchase unless another member holds the mitzva that week (checked and written in
 * one transaction); the upload starts only when it was recorded.
 */
export async function addLinkIfFreeSync(
  memberId: number,
  ticketId: number,
  weekNumber: number,
  year: number,
  price?: number | null,
): Promise<PurchaseOutcome> {
  const outcome = await addLinkIfFree(memberId, ticketId, weekNumber, year, price);
  if (outcome.kind === 'added') await uploadInBackgroundWhileSignedIn();
  return outcome;
}

export async function deleteLinkSync(linkId: number): Promise<void> {
  await deleteLink(linkId);
  await uploadInBackgroundWhileSignedIn();
}

export async function reassignLinkSync(linkId: number, memberId: number): Promise<void> {
  await reassignLink(linkId, memberId);
  startBackgroundUpload();
}

/** Marks a reminder as sent; the time reaches the service with the next upload, started here. */
export async function markReminderSentSync(linkId: number): Promise<void> {
  await markReminderSent(linkId);
  await uploadInBackgroundWhileSignedIn();
}

/** The local write, then (while signed in) the upload, waited for; its failure is only logged. */
async function writeThenUpload(tag: string, write: () => Promise<void>): Promise<void> {
  await write();
  console.log(`${tag} Local DB updated`);
  if (!(await isAuthenticated())) return;
  try {
    await uploadCurrentData();
    console.log(`${tag} Cloud sync completed`);
  } catch (failure) {
    console.error(`${tag} Cloud sync failed:`, failure);
  }
}

export function updateLinkBidPriceSync(linkId: number, price: number): Promise<void> {
  const tag = '[updateLinkBidPriceSync]';
  console.log(`${tag} Updating link ${linkId} with price ${price}`);
  return writeThenUpload(tag, () => updateLinkBidPrice(linkId, price));
}

export function updateLinkPaymentStatusSync(linkId: number, status: PaymentStatus): Promise<void> {
  const tag = '[updateLinkPaymentStatusSync]';
  console.log(`${tag} Updating link ${linkId} with status ${status}`);
  return writeThenUpload(tag, () => updateLinkPaymentStatus(linkId, status));
}

export function updateMemberPaymentStatusSync(
  memberId: number,
  weekNumber: number,
  year: number,
  status: PaymentStatus,
): Promise<void> {
  const tag = '[updateMemberPaymentStatusSync]';
  console.log(
    `${tag} Updating member ${memberId} links for week ${weekNumber}/${year} with status ${status}`,
  );
  return writeThenUpload(tag, () => updateMemberPaymentStatus(memberId, weekNumber, year, status));
}

/** A new price and a new buyer in one local transaction, then the upload, waited for. */
export function updateLinkPriceAndMemberSync(
  linkId: number,
  price: number,
  memberId: number,
): Promise<void> {
  const tag = '[updateLinkPriceAndMemberSync]';
  console.log(`${tag} Updating link ${linkId} with price ${price} and member ${memberId}`);
  return writeThenUpload(tag, () => updateLinkPriceAndMember(linkId, price, memberId));
}
