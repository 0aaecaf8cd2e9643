// sync.php: GET answers the account's whole data set; POST replaces it with an upload.
import { downloadForm, RecordRefused, replaceFromSnapshot } from './data-set.mjs';
import { jsonAnswer, refusal } from './http-io.mjs';
import { serviceTexts } from './texts.mjs';

export const syncEndpoint = {
  needsToken: () => true,
  handle({ state, method, account, body, isJson }) {
    const dataSet = state.dataSetOf(account);
    if (method === 'GET') return jsonAnswer(200, { success: true, data: downloadForm(dataSet) });
    if (method !== 'POST') return refusal(405, serviceTexts.methodNotAllowed);
    if (!isJson) return refusal(400, serviceTexts.invalidJson);
    try {
      return jsonAnswer(200, {
        success: true,
        result: replaceFromSnapshot(dataSet, body, state.ids),
      });
    } catch (error) {
      if (error instanceof RecordRefused) return refusal(error.status, error.message);
      throw error;
    }
  },
};
