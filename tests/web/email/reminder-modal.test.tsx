// The payment reminder by e-mail against the stand-ins over loopback: the vendor service for the
// template, the e-mail web API for the messages.
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { UnpaidMember } from '../../../web/email/reminder-types';
import { AppHost } from '../support/app-host';
import { startEmailApi, type EmailApiStandIn } from '../support/email-stand-in';
import { sqlStdioMissing } from '../support/sql-host';
import { startStandIn, type VendorStandIn } from '../support/vendor-stand-in';

const settings = vi.hoisted(() => ({ apiBaseUrl: '', emailApiBase: '', emailDefaultSender: 'noreply@tamrodel.test' }));
vi.mock('../../../web/config/build-settings', () => ({ buildSettings: settings }));

type Templates = Record<string, { subject: string; text_template: string; html_template: string }>;
type Modal = typeof import('../../../web/email/ReminderModal').ReminderModal;

const KEY = 're_test_key';
const buyer = (id: number, firstName: string, lastName: string, amount: number, mitzvotNames: string[], email?: string) =>
  ({ id, firstName, lastName, amount, mitzvotNames, ...(email ? { email } : {}) }) satisfies UnpaidMember;
const dan = buyer(1, 'דן', 'לוי', 1250, ['שלישי', 'מפטיר', 'גלילה'], 'dan@example.org');
const ruth = buyer(2, 'רות', 'כהן', 180, ['הגבהה'], 'ruth@example.org');
const moshe = buyer(3, 'משה', 'פרץ', 90, ['רביעי'], 'moshe@refused.example');
const lea = buyer(4, 'לאה', 'אבן', 0, [], 'lea@example.org');
const noAddress = buyer(5, 'יוסי', 'בר', 36, ['חמישי']);

/** Waits that hold on a busy machine. */
const patient = { timeout: 10_000 };

describe.skipIf(sqlStdioMissing)('payment reminder dialog', { timeout: 30_000 }, () => {
  let vendor: VendorStandIn;
  let api: EmailApiStandIn;
  let host: AppHost;
  let ReminderModal: Modal;
  const templates = () => (vendor.state as unknown as { templates: Templates }).templates;
  let originalTemplates: Templates;

  function open(props: { member?: UnpaidMember; members?: UnpaidMember[] }) {
    const onClose = vi.fn();
    const onSent = vi.fn();
    render(<ReminderModal isOpen onClose={onClose} onSent={onSent} {...props} />);
    const text = () => screen.getByLabelText('תוכן ההודעה:') as HTMLTextAreaElement;
    const send = () => document.querySelector('.btn-send') as HTMLButtonElement;
    return { onClose, onSent, text, send };
  }

  beforeAll(async () => {
    vendor = await startStandIn(true);
    api = await startEmailApi({ apiKey: KEY });
    settings.apiBaseUrl = vendor.url;
    settings.emailApiBase = api.url;
    originalTemplates = structuredClone(templates());
  });
  afterAll(async () => {
    await vendor.stop();
    await api.stop();
  });
  beforeEach(async () => {
    api.messages.length = 0;
    api.requests.length = 0;
    api.refused.clear();
    api.refused.add('moshe@refused.example');
    (vendor.state as unknown as { templates: Templates }).templates = structuredClone(originalTemplates);
    localStorage.clear();
    localStorage.setItem('api_auth_user', JSON.stringify({ id: 1, email: 'office@example.org', synagogue_name: 'אהל משה' }));
    host = AppHost.start();
    host.secrets.values.set('api_auth_token', vendor.state.signIn('office@example.org'));
    host.secrets.values.set('resend_api_key', KEY);
    vi.resetModules();
    await (await import('../../../web/data')).initDatabase();
    ReminderModal = (await import('../../../web/email/ReminderModal')).ReminderModal;
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });
  afterEach(async () => {
    vi.restoreAllMocks();
    await host.stop();
  });

  it('reminds several buyers, each with their own text, and a second press reaches only those that failed', async () => {
    const { onSent, onClose, text, send } = open({ members: [dan, ruth, moshe, lea, noAddress] });
    expect(screen.getByText('שליחת תזכורת ל-4 מתפללים')).toBeTruthy();
    expect(await screen.findByText('טוען...', {}, patient)).toBeTruthy();
    await waitFor(() => expect(text().value).not.toBe(''), patient);
    expect(text().value).toBe(
      'שלום {שם},\n\nזוהי תזכורת ידידותית לתשלום עבור {רשימת מצוות}.\nסכום לתשלום: {סכום}\n\nתודה רבה,\nאהל משה',
    );
    expect(document.querySelector('.recipients-names')!.textContent).toBe('דן, רות ועוד 2');
    expect(document.querySelector('.recipients-warning-inline')!.textContent).toBe('(1 ללא מייל)');
    expect(screen.getByText('ההודעה תותאם אוטומטית לכל נמען עם השם והסכום שלו')).toBeTruthy();
    fireEvent.click(document.querySelector('.recipients-toggle')!);
    expect([...document.querySelectorAll('.recipient-chip')].map((chip) => chip.textContent)).toEqual([
      'דן לוי₪1250',
      'רות כהן₪180',
      'משה פרץ₪90',
      'לאה אבן',
    ]);

    expect(send().textContent).toBe('שלח ל-4 מתפללים');
    fireEvent.click(send());
    expect((await screen.findByRole('alert', {}, patient)).textContent).toBe('נשלחו 3 תזכורות, 1 נכשלו');
    expect(onSent).toHaveBeenCalledWith(3, 1);
    expect(onClose).not.toHaveBeenCalled();
    expect(api.messages.map((sent) => [sent.to[0], sent.subject, sent.text])).toEqual([
      ['dan@example.org', 'תזכורת תשלום - אהל משה', expect.stringContaining('שלום דן,')],
      ['ruth@example.org', 'תזכורת תשלום - אהל משה', expect.stringContaining('עבור • הגבהה.\nסכום לתשלום: ₪180')],
      ['lea@example.org', 'תזכורת תשלום - אהל משה', expect.stringContaining('עבור • המצוות שרכשת.')],
    ]);
    expect(api.messages[0]!.text).toContain('עבור • שלישי\n• מפטיר\n• גלילה.\nסכום לתשלום: ₪1,250');
    expect(api.messages[0]!.html).toContain('<h1 style="color: white; margin: 0; font-size: 28px; font-weight: 600;">אהל משה</h1>');

    api.refused.clear();
    expect(send().textContent).toBe('שלח ל-1 מתפללים');
    fireEvent.click(send());
    await waitFor(() => expect(onClose).toHaveBeenCalled(), patient);
    expect(onSent).toHaveBeenLastCalledWith(1, 0);
    expect(api.messages.map((sent) => sent.to[0])).toEqual([
      'dan@example.org',
      'ruth@example.org',
      'lea@example.org',
      'moshe@refused.example',
    ]);
  });

  it('prepares the reminder for one buyer without an address but cannot send it', async () => {
    const { text, send } = open({ member: noAddress });
    expect(screen.getByText('תזכורת תשלום - יוסי בר')).toBeTruthy();
    await waitFor(() => expect(text().value).toContain('שלום יוסי,'), patient);
    expect(text().value).toContain('עבור חמישי.\nסכום לתשלום: ₪36');
    expect(document.querySelector('.recipients-count')!.textContent).toBe('0');
    expect(document.querySelector('.recipients-warning-inline')!.textContent).toBe('(1 ללא מייל)');
    expect(send().textContent).toBe('שלח תזכורת');
    expect(send().disabled).toBe(true);
  });

  it.each([
    ['no template on the service', () => delete templates().payment_reminder],
    ['a blank template', () => (templates().payment_reminder = { subject: 'x', text_template: ' ', html_template: '<p> </p>' })],
    ['nobody signed in', () => host.secrets.values.delete('api_auth_token')],
  ])('falls back to the built-in text with %s', async (_, arrange) => {
    arrange();
    const { text, send, onClose } = open({ member: dan });
    await waitFor(() => expect(text().value).not.toBe(''), patient);
    expect(text().value).toBe(
      'שלום דן,\n\nתזכורת: יש לך תשלום פתוח עבור מצוות שרכשת.\nשלישי, מפטיר, גלילה\n\nסה"כ לתשלום: ₪1,250\n\nבברכה,\nאהל משה',
    );
    fireEvent.click(send());
    await waitFor(() => expect(onClose).toHaveBeenCalled(), patient);
    expect(api.messages.map((sent) => sent.subject)).toEqual(['תזכורת תשלום - אהל משה']);
  });

  it('fills a template of the service for one buyer and per recipient for several', async () => {
    templates().payment_reminder = {
      subject: 'לתשומת לב {member_name} - {synagogue_name}',
      text_template: '',
      html_template: '<p>{member_name} {member_last_name}</p><p>&nbsp;</p><p></p><p>• {mitzvot_list}</p>',
    };
    const one = open({ member: dan });
    await waitFor(() => expect(one.text().value).not.toBe(''), patient);
    expect(one.text().value).toBe('דן לוי\n\n• שלישי, מפטיר, גלילה');
    fireEvent.click(one.send());
    await waitFor(() => expect(one.onClose).toHaveBeenCalled(), patient);
    expect(api.messages[0]!.subject).toBe('לתשומת לב דן לוי - אהל משה');
    cleanup();

    const several = open({ members: [dan, ruth] });
    await waitFor(() => expect(several.text().value).not.toBe(''), patient);
    fireEvent.click(several.send());
    await waitFor(() => expect(several.onClose).toHaveBeenCalled(), patient);
    expect(api.messages.slice(1).map((sent) => [sent.subject, sent.text])).toEqual([
      ['לתשומת לב דן לוי - אהל משה', 'דן לוי\n\n• שלישי\n• מפטיר\n• גלילה'],
      ['לתשומת לב רות כהן - אהל משה', 'רות כהן\n\n• הגבהה'],
    ]);
  });

  it('closes by its close button and the background while sending, and the send goes on', async () => {
    api.failNext({ hang: true });
    const { onClose, onSent, text, send } = open({ member: dan });
    await waitFor(() => expect(text().value).not.toBe(''), patient);
    fireEvent.click(send());
    await waitFor(() => expect(api.requests).toHaveLength(1), patient);
    expect(screen.getByText('שולח...')).toBeTruthy();
    expect((screen.getByText('ביטול') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByLabelText('סגור'));
    fireEvent.click(document.querySelector('.reminder-modal-overlay')!);
    expect(onClose).toHaveBeenCalledTimes(2);
    api.release();
    await waitFor(() => expect(onSent).toHaveBeenCalledWith(1, 0), patient);
  });

  it('renders nothing while closed', () => {
    render(<ReminderModal isOpen={false} onClose={() => {}} member={dan} />);
    expect(document.querySelector('.reminder-modal-overlay')).toBeNull();
  });
});
