// The reminder for one sold mitzva: its texts, the channel choice and how a send ends.
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { TicketWithPurchaser } from '../../../web/data/types';
import { MitzvaReminderDialog } from '../../../web/email/MitzvaReminderDialog';
import { initTranslations } from '../../../web/frame/i18n';

initTranslations();

const sold: TicketWithPurchaser = {
  id: 7,
  code: 'MTZ-7',
  name: 'מפטיר',
  price: 100,
  created_at: '',
  notes: null,
  available_on_holidays: 1,
  holidays_only: 0,
  purchaser_id: 3,
  purchaser_name: 'דן לוי',
  purchaser_phone: '050-1234567',
  purchaser_email: 'dan@example.org',
  bid_price: 180,
  link_id: 11,
  payment_status: 'unpaid',
  reminder_sent_at: null,
} as TicketWithPurchaser;

function open(mitzva: Partial<TicketWithPurchaser> = {}, onSend = vi.fn(async () => {})) {
  const onClose = vi.fn();
  render(<MitzvaReminderDialog mitzva={{ ...sold, ...mitzva }} onClose={onClose} onSend={onSend} />);
  const button = (name: string) => screen.getByRole('button', { name: new RegExp(name) }) as HTMLButtonElement;
  const text = screen.getByLabelText('תוכן ההודעה') as HTMLTextAreaElement;
  return { onClose, onSend, button, text };
}

/** Waits that hold on a busy machine. */
const patient = { timeout: 10_000 };

describe('one-mitzva reminder', { timeout: 20_000 }, () => {
  it('shows the purchase and sends the prefilled text by WhatsApp', async () => {
    const { onClose, onSend, button, text } = open();
    expect(screen.getByText('שליחת תזכורת תשלום')).toBeTruthy();
    expect(screen.getByText('אל:').parentElement!.textContent).toBe('אל: דן לוי');
    expect(screen.getByText('מצווה:').parentElement!.textContent).toBe('מצווה: מפטיר');
    expect(screen.getByText('סכום:').parentElement!.textContent).toBe('סכום: ₪180');
    expect(text.value).toBe('שלום,\nזוהי תזכורת בנוגע לתשלום עבור מפטיר בסכום ₪180.\nתודה רבה!');
    expect(button('WhatsApp').getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(button('שלח תזכורת'));
    await waitFor(() => expect(onClose).toHaveBeenCalled(), patient);
    expect(onSend).toHaveBeenCalledWith('whatsapp', text.value);
  });

  it('starts on the first channel the buyer can receive', () => {
    const { button } = open({ purchaser_phone: null });
    expect(button('WhatsApp').disabled).toBe(true);
    expect(button('SMS').disabled).toBe(true);
    expect(button('אימייל').getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(button('WhatsApp'));
    expect(button('אימייל').getAttribute('aria-pressed')).toBe('true');
  });

  it('leaves the amount out for a price of 0', () => {
    const { text, button } = open({ bid_price: 0, purchaser_email: null });
    expect(screen.queryByText('סכום:')).toBeNull();
    expect(text.value).toBe('שלום,\nזוהי תזכורת בנוגע לתשלום עבור מפטיר.\nתודה רבה!');
    expect(button('אימייל').disabled).toBe(true);
    expect(button('WhatsApp').getAttribute('aria-pressed')).toBe('true');
  });

  it.each([
    ['its text', new Error('אין מספר טלפון למתפלל'), 'אין מספר טלפון למתפלל'],
    ['no text', new Error(''), 'שגיאה בשליחה'],
  ])('stays open on a failure with %s', async (_, failure, shown) => {
    const { onClose, button } = open({}, vi.fn(() => Promise.reject(failure)));
    fireEvent.click(button('SMS'));
    fireEvent.click(button('שלח תזכורת'));
    expect((await screen.findByRole('alert', {}, patient)).textContent).toBe(shown);
    expect(onClose).not.toHaveBeenCalled();
    expect(button('SMS').getAttribute('aria-pressed')).toBe('true');
    expect(button('שלח תזכורת').disabled).toBe(false);
  });

  it('sends no blank text, and closes by the background while a send runs', async () => {
    let finish = () => {};
    const { onClose, button, text } = open({}, vi.fn(() => new Promise<void>((resolve) => (finish = resolve))));
    fireEvent.change(text, { target: { value: '  \n ' } });
    expect(button('שלח תזכורת').disabled).toBe(true);
    fireEvent.change(text, { target: { value: 'נא לשלם' } });
    fireEvent.click(button('שלח תזכורת'));
    expect(button('שולח').disabled).toBe(true);
    expect(button('ביטול').disabled).toBe(true);
    fireEvent.click(screen.getByRole('dialog').parentElement!);
    expect(onClose).toHaveBeenCalledTimes(1);
    finish();
  });
});
