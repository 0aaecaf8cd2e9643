// Reminder links: WhatsApp numbers in international form, sms: addresses, encoded messages.
import { describe, expect, it } from 'vitest';
import { smsLink, whatsappLink, whatsappNumber } from '../../../web/dashboard/reminder-links';

describe('reminder links', () => {
  it.each([
    ['050-123 4567', '972501234567'],
    ['0501234567', '972501234567'],
    ['+972 50-123-4567', '972501234567'],
    ['972501234567', '972501234567'],
    ['00972501234567', '972501234567'],
    ['0044 20 7946 0000', '442079460000'],
    ['501234567', '972501234567'],
  ])('WhatsApp number of %s is %s', (phone, number) => {
    expect(whatsappNumber(phone)).toBe(number);
  });

  it('encodes the message and keeps every digit of the sms number', () => {
    const message = 'שלום משה,\nנא לשלם 180 ₪ & תודה';
    const encoded = encodeURIComponent(message);
    expect(encoded).not.toMatch(/[ \n&]/);
    expect(whatsappLink('050-1234567', message)).toBe(`https://wa.me/972501234567?text=${encoded}`);
    expect(smsLink('050-123 4567', message)).toBe(`sms:0501234567?body=${encoded}`);
  });
});
