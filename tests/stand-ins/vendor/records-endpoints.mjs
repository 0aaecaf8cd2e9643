// members.php and tickets.php: create (POST), update (PUT ?id=) and delete (DELETE ?id=) one
// record of the account, answering the record as stored.
import * as dataSet from './data-set.mjs';
import { jsonAnswer, refusal } from './http-io.mjs';
import { serviceTexts } from './texts.mjs';

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

function recordsEndpoint({ key, create, update, remove }) {
  return {
    needsToken: () => true,
    handle({ state, method, query, account, body }) {
      const data = state.dataSetOf(account);
      try {
        if (method === 'POST') {
          if (!isObject(body)) return refusal(400, serviceTexts.invalidJson);
          return jsonAnswer(201, { success: true, [key]: create(data, body, state.ids) });
        }
        if (method !== 'PUT' && method !== 'DELETE')
          return refusal(405, serviceTexts.methodNotAllowed);
        if (!/^\d+$/.test(query.id ?? '')) return refusal(400, serviceTexts.idRequired);
        if (method === 'DELETE') {
          remove(data, query.id);
          return jsonAnswer(200, { success: true });
        }
        if (!isObject(body)) return refusal(400, serviceTexts.invalidJson);
        return jsonAnswer(200, { success: true, [key]: update(data, query.id, body) });
      } catch (error) {
        if (error instanceof dataSet.RecordRefused) return refusal(error.status, error.message);
        throw error;
      }
    },
  };
}

export const membersEndpoint = recordsEndpoint({
  key: 'member',
  create: dataSet.createMember,
  update: dataSet.updateMember,
  remove: dataSet.deleteMember,
});

export const ticketsEndpoint = recordsEndpoint({
  key: 'ticket',
  create: dataSet.createTicket,
  update: dataSet.updateTicket,
  remove: dataSet.deleteTicket,
});
