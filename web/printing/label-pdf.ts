// Label jobs and the request that has the vendor's service make their PDF. The page sends it
// itself (not through the host's HTTP plugin), to the same service root as every other call.
import { buildSettings } from '../config/build-settings';

/** One member or mitzva placed on a label sheet. */
export interface LabelItem {
  name: string;
  code: string;
  serialNumber: number;
  isMitzva: boolean;
  /** The cell the label takes in the job (set when the request is built). */
  position?: number;
  /** The record's id, in a screen's own item list only; never sent. */
  id?: number;
}

export type LabelJobType = 'members' | 'mitzvot' | 'combined';

/** Item index in the job's list (from 0) to the cell chosen for it. */
export type LabelMoves = Record<number, number>;

/** How long the service may take to answer a label request. */
export const LABEL_PDF_TIMEOUT_MS = 30_000;

const PDF_MAGIC = '%PDF-';
const NOT_A_PDF = 'Server PDF generation failed: the answer was not a PDF';

/** The items as they are sent: their own fields and the cell each takes. */
export function sentItems(
  items: LabelItem[],
  startPosition: number,
  positions?: LabelMoves,
): Required<Omit<LabelItem, 'id'>>[] {
  return items.map((item, index) => ({
    name: item.name,
    code: item.code,
    serialNumber: item.serialNumber,
    isMitzva: item.isMitzva,
    position: positions?.[index] ?? startPosition + index,
  }));
}

async function startsAsPdf(blob: Blob): Promise<boolean> {
  const head = new Uint8Array(await blob.slice(0, PDF_MAGIC.length).arrayBuffer());
  return String.fromCharCode(...head) === PDF_MAGIC;
}

/** The PDF of a label job, made by the service; rejects with an Error. */
export async function generateLabelsPdf(
  items: LabelItem[],
  startPosition: number,
  type: LabelJobType,
  positions?: LabelMoves,
  timeoutMs: number = LABEL_PDF_TIMEOUT_MS,
): Promise<Blob> {
  const url = `${buildSettings.apiBaseUrl}/generate-labels-pdf.php`;
  const sent = sentItems(items, startPosition, positions);
  console.log('[Server PDF] Sending request with codes to:', url);
  console.log('[Server PDF] Items:', sent);

  const response = await fetch(url, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ items: sent, startPosition, type }),
    signal: AbortSignal.timeout(timeoutMs),
  });
  if (!response.ok) {
    console.error('[Server PDF] Error response:', await response.text());
    throw new Error(`Server PDF generation failed: ${response.status} ${response.statusText}`);
  }
  if ((response.headers.get('Content-Type') ?? '').includes('application/json')) {
    const answer = (await response.json()) as { error?: unknown } | null;
    const error = answer?.error;
    throw new Error(typeof error === 'string' && error !== '' ? error : 'Unknown server error');
  }
  const blob = await response.blob();
  // Anything but a PDF would reach a printer or a file as garbage.
  if (!(await startsAsPdf(blob))) throw new Error(NOT_A_PDF);
  return blob;
}

/** The job type of a list of items. */
export function jobTypeOf(items: Pick<LabelItem, 'isMitzva'>[]): LabelJobType {
  if (items.every((item) => item.isMitzva)) return 'mitzvot';
  if (items.every((item) => !item.isMitzva)) return 'members';
  return 'combined';
}

/** The word of a job type in a PDF's file name. */
export const jobTypeFileWord: Record<LabelJobType, string> = {
  mitzvot: 'מצוות',
  members: 'מתפללים',
  combined: 'משולב',
};

/** "<word>-YYYY-MM-DD.pdf", the date in UTC. */
export function labelsFileName(type: LabelJobType, now: Date = new Date()): string {
  return `${jobTypeFileWord[type]}-${now.toISOString().slice(0, 10)}.pdf`;
}
