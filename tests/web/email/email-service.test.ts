// The delivery rule: Gmail when connected, the e-mail web API (the stand-in over loopback,
// through the HTTP plugin's wire shapes) when not or when Gmail fails for another reason than a
// lapsed sign-in; the templated message and the test message. The Gmail send command is
// scripted; settings live in the real database.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppHost } from '../support/app-host';
import { startEmailApi, type EmailApiStandIn } from '../support/email-stand-in';
import { authResult, scriptGoogleCommands, type GoogleCommands } from '../support/google-commands';
import { sqlStdioMissing } from '../support/sql-host';

const settings = vi.hoisted(() => ({ emailApiBase: '', emailDefaultSender: 'noreply@tamrodel.test' }));
vi.mock('../../../web/config/build-settings', () => ({ buildSettings: settings }));

type Service = typeof import('../../../web/email/email-service');

const KEY = 're_test_key';
const NO_SERVICE = 'שירות המייל לא מוגדר. אנא חבר Gmail או הוסף מפתח Resend בהגדרות.';
const GMAIL_403 = 'Gmail API error (403 Forbidden): {"error":{"code":403,"message":"Insufficient Permission"}}';
const GMAIL_401 = 'Gmail API error (401 Unauthorized): {"error":{"code":401}}';

describe.skipIf(sqlStdioMissing)('e-mail delivery', { timeout: 30_000 }, () => {
  let api: EmailApiStandIn;
  let host: AppHost;
  let google: GoogleCommands;
  let service: Service;

  const connectGmail = (entries: { access?: string } = { access: 'gmail-token' }) => {
    if (entries.access) host.secrets.values.set('gmail_access_token', entries.access);
    host.secrets.values.set('gmail_refresh_token', 'gmail-refresh');
    localStorage.setItem('gmail_token_expiry', String(Date.now() + 3_600_000));
    localStorage.setItem('gmail_user_email', 'office@gmail.example');
    localStorage.setItem('gmail_user_name', 'משרד אהל משה');
  };
  const saveKey = () => host.secrets.values.set('resend_api_key', KEY);
  const gmailSends = () => google.callsOf('send_email_gmail');
  const message = { to: 'dan@example.org', subject: 'נושא', html: '<p>שלום</p>', text: 'שלום' };

  beforeAll(async () => {
    api = await startEmailApi({ apiKey: KEY });
    settings.emailApiBase = api.url;
  });
  afterAll(() => api.stop());
  beforeEach(async () => {
    api.messages.length = 0;
    api.requests.length = 0;
    localStorage.clear();
    host = AppHost.start();
    google = scriptGoogleCommands();
    vi.resetModules();
    const data = await import('../../../web/data');
    await data.initDatabase();
    service = await import('../../../web/email/email-service');
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });
  afterEach(async () => {
    vi.restoreAllMocks();
    await host.stop();
  });

  it('sends through Gmail when connected, with the account as sender', async () => {
    connectGmail();
    saveKey();
    google.on('send_email_gmail', () => 'Email sent successfully!');
    expect(await service.deliverEmail(message)).toEqual({ success: true, method: 'gmail' });
    expect(gmailSends()).toEqual([
      {
        accessToken: 'gmail-token',
        toEmail: 'dan@example.org',
        toName: 'dan',
        subject: 'נושא',
        body: '<p>שלום</p>',
        fromEmail: 'office@gmail.example',
        fromName: 'משרד אהל משה',
      },
    ]);
    expect(api.requests).toEqual([]);
  });

  it('falls back to the web API when Gmail refuses for another reason than the sign-in', async () => {
    connectGmail();
    saveKey();
    google.on('send_email_gmail', () => Promise.reject(GMAIL_403));
    const result = await service.deliverEmail(message);
    expect(result).toEqual({ success: true, messageId: api.messages[0]!.id, method: 'resend' });
    expect(api.messages[0]).toMatchObject({
      key: KEY,
      fields: ['from', 'to', 'subject', 'html', 'text'],
      from: 'Tamrodel <noreply@tamrodel.test>',
      to: ['dan@example.org'],
      subject: 'נושא',
      html: '<p>שלום</p>',
      text: 'שלום',
    });
    // Through the host's HTTP plugin, as the page inside the host sends it.
    expect(host.http.sent.map((request) => request.url)).toEqual([`${api.url}/emails`]);
  });

  it.each([
    ['Gmail fails and no key is set', { access: 'gmail-token' }, GMAIL_403, false, NO_SERVICE, 'resend'],
    ['Gmail refuses the token', { access: 'gmail-token' }, GMAIL_401, true, 'פג תוקף ההרשאה. אנא התחבר מחדש ל-Gmail.', 'gmail'],
    ['Gmail holds only a refresh token that cannot be renewed', {}, null, true, 'Gmail לא מחובר. אנא התחבר מחדש.', 'gmail'],
  ] as const)('fails when %s', async (_, gmail, gmailError, withKey, error, method) => {
    connectGmail(gmail);
    if (withKey) saveKey();
    google.on('send_email_gmail', () => Promise.reject(gmailError));
    google.on('refresh_google_token', () => Promise.reject('Token refresh failed: timeout'));
    expect(await service.deliverEmail(message)).toEqual({ success: false, error, method });
    expect(api.requests).toEqual([]);
    expect(gmailSends()).toHaveLength(gmailError ? 1 : 0);
  });

  it('renews a token Gmail refused at the next message, and forgets a connection Google no longer accepts', async () => {
    connectGmail();
    saveKey();
    google.on('send_email_gmail', () => Promise.reject(GMAIL_401));
    expect(await service.deliverEmail(message)).toMatchObject({ error: 'פג תוקף ההרשאה. אנא התחבר מחדש ל-Gmail.' });

    google.on('send_email_gmail', () => 'Email sent successfully!');
    google.on('refresh_google_token', () => authResult({ access_token: 'renewed', expires_in: 3599 }));
    expect(await service.deliverEmail(message)).toEqual({ success: true, method: 'gmail' });
    expect(gmailSends().map((sent) => sent.accessToken)).toEqual(['gmail-token', 'renewed']);

    google.on('send_email_gmail', () => Promise.reject(GMAIL_401));
    await service.deliverEmail(message);
    google.on('refresh_google_token', () => Promise.reject('Token refresh failed: {"error": "invalid_grant"}'));
    expect(await service.deliverEmail(message)).toEqual({
      success: false,
      error: 'Gmail לא מחובר. אנא התחבר מחדש.',
      method: 'gmail',
    });
    expect(gmailSends()).toHaveLength(3);
    expect(localStorage.getItem('gmail_user_email')).toBeNull();
    expect(api.requests).toEqual([]);
  });

  it.each([
    ['a refusal with its message', { status: 422, body: { statusCode: 422, message: 'Invalid `to` field' } }, 'Invalid `to` field'],
    ['a refusal with only an error', { status: 500, body: { error: 'internal' } }, 'internal'],
    ['a refusal without text', { status: 429, body: {} }, 'שגיאה בשליחת המייל'],
    ['a 2xx answer that is not JSON', { status: 200, body: '<html>ok</html>', contentType: 'text/html' }, expect.stringMatching(/JSON/)],
  ])('reports %s from the web API', async (_, rule, error) => {
    saveKey();
    api.failNext(rule);
    expect(await service.deliverEmail(message)).toEqual({ success: false, error, method: 'resend' });
  });

  it('reports an unreachable web API with the failure\'s description', async () => {
    saveKey();
    const address = settings.emailApiBase;
    settings.emailApiBase = 'http://127.0.0.1:9';
    const result = await service.deliverEmail(message).finally(() => (settings.emailApiBase = address));
    expect(result).toMatchObject({ success: false, method: 'resend' });
    expect(result.error).toMatch(/\S/);
  });

  it.each([
    ['', 'כתובת מייל נדרשת.'],
    ['dan@example', 'כתובת מייל לא תקינה.'],
    ['dan levi@example.org', 'כתובת מייל לא תקינה.'],
    ['dan@@example.org', 'כתובת מייל לא תקינה.'],
  ])('refuses the address %j before any road', async (to, error) => {
    connectGmail();
    saveKey();
    expect(await service.deliverEmail({ ...message, to })).toEqual({ success: false, error });
    expect(google.calls).toEqual([]);
    expect(api.requests).toEqual([]);
  });

  it('escapes names, the synagogue and the message in the HTML body only', async () => {
    saveKey();
    const result = await service.sendTemplatedEmail(
      'dan@example.org',
      'דן <b>לוי</b>',
      'שורה ראשונה & "שנייה"\nעולה $& ו-$$',
      'אהל <משה> & בניו',
      '{member_name} - {synagogue_name}',
    );
    expect(result.success).toBe(true);
    const sent = api.messages[0]!;
    expect(sent.subject).toBe('דן <b>לוי</b> - אהל <משה> & בניו');
    expect(sent.text).toBe('שורה ראשונה & "שנייה"\nעולה $& ו-$$');
    expect(sent.html).toContain('>אהל &lt;משה&gt; &amp; בניו</h1>');
    expect(sent.html).toContain('שורה ראשונה &amp; &quot;שנייה&quot;<br>עולה $&amp; ו-$$</div>');
    expect(sent.html).not.toContain('<b>');
    expect(sent.html).toMatch(/^<!DOCTYPE html>\n<html dir="rtl" lang="he">/);
  });

  it('gives the templated message its defaults', async () => {
    saveKey();
    await service.sendTemplatedEmail('dan@example.org', '', 'טקסט', undefined, '{member_name}');
    await service.sendTemplatedEmail('dan@example.org', 'דן {synagogue_name}', 'היי {member_name}', 'אהל', '{member_name}');
    await service.sendTemplatedEmail('dan@example.org', 'דן', 'טקסט');
    expect(api.messages.map((sent) => [sent.subject, sent.text])).toEqual([
      ['מתפלל יקר', 'טקסט'],
      ['דן אהל', 'היי {member_name}'],
      ['סיכום רכישה - בית הכנסת', 'טקסט'],
    ]);
  });

  it('names Gmail in the test message while connected, also when the web API delivers it', async () => {
    connectGmail();
    saveKey();
    google.on('send_email_gmail', () => Promise.reject(GMAIL_403));
    expect(await service.sendTestEmail('office@example.org')).toMatchObject({ success: true, method: 'resend' });
    const sent = api.messages[0]!;
    expect(sent.subject).toBe('בדיקת הגדרות מייל - Tamrodel');
    expect(sent.text).toBe('בדיקת הגדרות מייל - אם קיבלת הודעה זו, הגדרות המייל שלך עובדות כראוי! (שיטת שליחה: Gmail)');
    expect(sent.html).toContain('<strong>שיטת שליחה:</strong> Gmail');

    localStorage.clear();
    host.secrets.values.delete('gmail_access_token');
    host.secrets.values.delete('gmail_refresh_token');
    await service.sendTestEmail('office@example.org');
    expect(api.messages[1]!.text).toContain('(שיטת שליחה: Resend)');
    expect(gmailSends()).toHaveLength(1);
  });
});
