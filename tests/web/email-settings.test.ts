import { afterEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../web/config/build-settings', () => ({
  buildSettings: { emailApiBase: 'https://mail.example', emailDefaultSender: 'noreply@example.org' },
}));
vi.mock('../../web/data/settings', () => ({ getSetting: vi.fn(async () => null), setSetting: vi.fn() }));
vi.mock('../../web/host-api/secrets', () => ({
  getSecret: vi.fn(async (name: string) => (name === 'resend_api_key' ? 're_key' : null)),
  setSecret: vi.fn(),
  deleteSecret: vi.fn(),
  readSecretMovingPlainCopy: vi.fn(async () => null),
}));

const { sendTestEmail } = await import('../../web/email/email-settings');

afterEach(() => {
  vi.unstubAllGlobals();
  delete (window as { __TAMRODEL_IPC__?: unknown }).__TAMRODEL_IPC__;
});

describe('test message through the e-mail web API', () => {
  it('goes out with the page fetch inside the host, which the vendor-only HTTP scope would refuse', async () => {
    const invoked: string[] = [];
    window.__TAMRODEL_IPC__ = {
      invoke: (cmd: string) => {
        invoked.push(cmd);
        return Promise.reject('not expected');
      },
    };
    const fetchMock = vi.fn(async () => new Response(JSON.stringify({ id: 'msg-1' }), { status: 200 }));
    vi.stubGlobal('fetch', fetchMock);
    const result = await sendTestEmail('office@example.org');
    expect(result).toEqual({ success: true, messageId: 'msg-1', method: 'resend' });
    expect(fetchMock).toHaveBeenCalledWith('https://mail.example/emails', expect.objectContaining({ method: 'POST' }));
    expect(invoked.filter((cmd) => cmd.startsWith('plugin:http'))).toEqual([]);
  });

  it('refuses a missing or malformed address before any road is tried', async () => {
    expect(await sendTestEmail('')).toEqual({ success: false, error: 'כתובת מייל נדרשת.' });
    expect(await sendTestEmail('not an address')).toEqual({ success: false, error: 'כתובת מייל לא תקינה.' });
  });
});
