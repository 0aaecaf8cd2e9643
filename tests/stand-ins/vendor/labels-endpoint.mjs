// generate-labels-pdf.php: POST { items, startPosition, type } without a token, answered with
// the PDF of the job, or a JSON refusal when the job is malformed.
import { labelSheetPdf } from './label-pdf.mjs';
import { rawAnswer, refusal } from './http-io.mjs';
import { serviceTexts } from './texts.mjs';

const TYPES = new Set(['members', 'mitzvot', 'combined']);
const MAX_POSITION = 32 * 100;
const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

const validItem = (item) =>
  isObject(item) &&
  typeof item.name === 'string' &&
  typeof item.code === 'string' &&
  typeof item.serialNumber === 'number' &&
  typeof item.isMitzva === 'boolean' &&
  Number.isInteger(item.position) &&
  item.position >= 1 &&
  item.position <= MAX_POSITION;

export const labelsEndpoint = {
  needsToken: () => false,
  handle({ method, body }) {
    if (method !== 'POST') return refusal(405, serviceTexts.methodNotAllowed);
    const valid =
      isObject(body) &&
      Array.isArray(body.items) &&
      body.items.length > 0 &&
      body.items.every(validItem) &&
      Number.isInteger(body.startPosition) &&
      TYPES.has(body.type);
    if (!valid) return refusal(400, serviceTexts.labelsInvalid);
    return rawAnswer(200, 'application/pdf', labelSheetPdf(body.items));
  },
};
