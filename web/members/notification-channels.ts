// The payment-message channels of a member, stored as words joined by ",".
export type Channel = 'email' | 'whatsapp' | 'sms';

export function readChannels(stored: string | null | undefined): string[] {
  return (stored ?? '').split(',').filter((piece) => piece.trim() !== '');
}

/** Switches a word off in place, or on at the end. */
export function toggleChannel(channels: readonly string[], channel: Channel): string[] {
  return channels.includes(channel) ? channels.filter((c) => c !== channel) : [...channels, channel];
}

export function writeChannels(channels: readonly string[]): string | undefined {
  return channels.length > 0 ? channels.join(',') : undefined;
}
