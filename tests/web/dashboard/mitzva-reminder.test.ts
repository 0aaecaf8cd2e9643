// A reminder for one sold mitzva counts as sent only when its link or e-mail went out.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TicketWithPurchaser } from '../../../web/data/types';
import { installMockHost, removeMockHost, type MockHost } from '../support/mock-host';

const mail = vi.hoisted(() => ({ sendTemplatedEmail: vi.fn() }));
const marks = vi.hoisted(() => ({ markReminderSentSync: vi.fn(async () => {}) }));
vi.mock('../../../web/email/email-service', () => mail);
vi.mock('../../../web/sync/purchases-sync', () => marks);

const { bulkReminderMessage, deliverMitzvaReminder } = await import('../../../web/dashboard/mitzva-reminder');

const texts = { noPhone: 'אין מספר טלפון למתפלל', noEmail: 'אין כתובת מייל למתפלל' };
const row = (phone: string | null, email: string | null) =>
  ({ name: 'מפטיר', link_id: 7, purchaser_name: 'דן לוי', purchaser_phone: phone, purchaser_email: email }) as TicketWithPurchaser;

describe('mitzva reminder', () => {
  let host: MockHost;
  beforeEach(() => {
    host = installMockHost();
    marks.markReminderSentSync.mockClear();
  });
  afterEach(removeMockHost);

  it('hands WhatsApp and SMS links to the desktop and marks the reminder once it took them', async () => {
    host.answer('plugin:shell|open', null);
    await deliverMitzvaReminder(row('050-1234567', null), 'whatsapp', 'נא לשלם & תודה', texts);
    await deliverMitzvaReminder(row('050-1234567', null), 'sms', 'x y', texts);
    expect(host.calls).toEqual([
      ['plugin:shell|open', { path: 'https://wa.me/972501234567?text=%D7%A0%D7%90%20%D7%9C%D7%A9%D7%9C%D7%9D%20%26%20%D7%AA%D7%95%D7%93%D7%94' }],
      ['plugin:shell|open', { path: 'sms:0501234567?body=x%20y' }],
    ]);
    expect(marks.markReminderSentSync).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['a desktop without a handler', row('050', null), 'whatsapp', 'Failed to open url https://wa.me/97250?text=m: no handler'],
    ['no phone', row(null, 'd@x.test'), 'sms', 'אין מספר טלפון למתפלל'],
    ['no e-mail', row('050', null), 'email', 'אין כתובת מייל למתפלל'],
    ['a failed e-mail', row(null, 'd@x.test'), 'email', 'שירות המייל לא זמין'],
  ] as const)('fails with %s and marks nothing', async (_case, target, channel, text) => {
    host.answer('plugin:shell|open', () => {
      throw 'Failed to open url https://wa.me/97250?text=m: no handler';
    });
    mail.sendTemplatedEmail.mockResolvedValueOnce({ success: false, error: 'שירות המייל לא זמין' });
    await expect(deliverMitzvaReminder(target, channel, 'm', texts)).rejects.toThrow(text);
    expect(marks.markReminderSentSync).not.toHaveBeenCalled();
  });

  it('words the bulk result', () => {
    expect(bulkReminderMessage(3, 1)).toEqual({ type: 'success', text: 'נשלחו 3 תזכורות בהצלחה, 1 נכשלו' });
    expect(bulkReminderMessage(3, 0)).toEqual({ type: 'success', text: 'נשלחו 3 תזכורות בהצלחה' });
    expect(bulkReminderMessage(0, 2)).toEqual({ type: 'error', text: 'שליחת 2 תזכורות נכשלה' });
    expect(bulkReminderMessage(0, 0)).toBeNull();
  });
});
