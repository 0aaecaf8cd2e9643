// email-templates.php: GET ?key= answers the template kept under that key.
import { jsonAnswer, refusal } from './http-io.mjs';
import { serviceTexts } from './texts.mjs';

export const templatesEndpoint = {
  needsToken: () => true,
  handle({ state, method, query }) {
    if (method !== 'GET') return refusal(405, serviceTexts.methodNotAllowed);
    if (!query.key) return refusal(400, serviceTexts.templateKeyRequired);
    const template = Object.hasOwn(state.templates, query.key) ? state.templates[query.key] : null;
    if (!template) return refusal(404, serviceTexts.templateNotFound);
    return jsonAnswer(200, { success: true, template: structuredClone(template) });
  },
};
