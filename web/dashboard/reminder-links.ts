// Reminder links for one buyer: WhatsApp's click-to-chat address and an sms: address.

const digitsOf = (phone: string) => phone.replace(/\D/g, '');

/**
 * The number in international form without "+": a number already in it (972...) is kept, a
 * leading 00 is dropped, a leading 0 becomes 972, and any other number gets 972 in front.
 */
export function whatsappNumber(phone: string): string {
  const digits = digitsOf(phone);
  if (digits.startsWith('00')) return digits.slice(2);
  if (digits.startsWith('972')) return digits;
  if (digits.startsWith('0')) return `972${digits.slice(1)}`;
  return `972${digits}`;
}

export function whatsappLink(phone: string, message: string): string {
  return `https://wa.me/${whatsappNumber(phone)}?text=${encodeURIComponent(message)}`;
}

export function smsLink(phone: string, message: string): string {
  return `sms:${digitsOf(phone)}?body=${encodeURIComponent(message)}`;
}
