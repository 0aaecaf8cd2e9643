// The purchase summary: the built-in text, a service template filled in, and sending it.
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Member, TicketWithPurchaser } from '../../../web/data/types';
import type { CartItem } from '../../../web/scanning/cart/types';
import { installMockHost, removeMockHost } from '../support/mock-host';

const member = { id: 1, code: 'MBR-1', first_name: 'Avi', last_name: 'Cohen', email: 'avi@example.test' } as Member;
const item = (name: string, price: number): CartItem => ({
  mitzva: { id: price, code: name, name, price } as TicketWithPurchaser,
  price,
  link_id: price,
});
const cart = [item('Shlishi', 1800), item('Maftir', 36.5)];

async function freshSummary() {
  vi.resetModules();
  return import('../../../web/scanning/purchase-summary');
}

afterEach(() => {
  removeMockHost();
  localStorage.clear();
  vi.restoreAllMocks();
  vi.doUnmock('../../../web/account/records-api');
  vi.doUnmock('../../../web/email/email-service');
});

describe('purchase summary', () => {
  it('falls back to the built-in text and subject without a sign-in', async () => {
    installMockHost();
    const { buildSummary, buildDefaultMessage } = await freshSummary();
    expect(buildDefaultMessage(null, cart)).toBe('');
    expect(buildDefaultMessage(member, [])).toBe('');
    const summary = await buildSummary(member, cart, {});
    expect(summary).toEqual({
      message: [
        'שלום Avi Cohen,',
        '',
        'תודה רבה על רכישת המצוות!',
        '',
        '• Shlishi - ₪1800\n• Maftir - ₪36.5',
        '',
        'סה"כ: ₪1836.5',
        '',
        'שבת שלום!',
      ].join('\n'),
      subject: 'סיכום רכישה - בית הכנסת',
    });
  });

  it('fills the service template: HTML as text, placeholders, at most one empty line', async () => {
    vi.doMock('../../../web/account/records-api', () => ({
      apiGetEmailTemplate: async () => ({
        success: true,
        template: {
          subject: 'תודה מ{synagogue_name} {member_name}',
          text_template: '',
          html_template:
            '<p>שלום {member_first_name} {member_last_name}</p><p>{custom_message}</p><p></p><div>{mitzvot_list}</div>' +
            '<p>סה&quot;כ {total_amount} &amp; {parasha_name}<br/>{shabbat_date}</p>',
        },
      }),
    }));
    localStorage.setItem('api_auth_user', JSON.stringify({ id: 1, email: 'o@x.test', synagogue_name: 'אהל משה' }));
    const { buildSummary } = await freshSummary();
    const summary = await buildSummary(member, cart, { parashaName: 'בראשית', shabbatDate: '2026-10-17' });
    const shabbat = new Date(2026, 9, 17).toLocaleDateString('he-IL', { day: 'numeric', month: 'long', year: 'numeric' });
    expect(summary.message).toBe(
      `שלום Avi Cohen\n\n• Shlishi - ₪1800\n• Maftir - ₪36.5\nסה"כ ₪${(1836.5).toLocaleString()} & בראשית\n${shabbat}`,
    );
    expect(summary.message).toContain('₪1,836.5');
    expect(summary.subject).toBe('תודה מאהל משה {member_name}');
  });

  it('sends through the e-mail service and never reports an unknown member or a failed send as sent', async () => {
    const send = vi.fn(async () => ({ success: false, error: 'Resend: 401' }));
    vi.doMock('../../../web/email/email-service', () => ({ sendTemplatedEmail: send }));
    const { sendPurchaseSummary } = await freshSummary();
    const noEmail = { ...member, id: 2, email: null };
    await expect(sendPurchaseSummary(9, [member], 'text', 'subject')).rejects.toThrow('המתפלל לא נמצא');
    await expect(sendPurchaseSummary(2, [member, noEmail], 'text', 'subject')).rejects.toThrow('למתפלל אין כתובת מייל');
    await expect(sendPurchaseSummary(1, [member], 'text', 'subject')).rejects.toThrow('Resend: 401');
    expect(send).toHaveBeenCalledWith('avi@example.test', 'Avi Cohen', 'text', 'בית הכנסת', 'subject');
    send.mockResolvedValueOnce({ success: true, error: '' });
    await expect(sendPurchaseSummary(1, [member], 'text', undefined)).resolves.toBeUndefined();
  });
});
