// Filling templates, turning the service's HTML templates into text, and the reminder texts.
import { describe, expect, it } from 'vitest';
import {
  builtInReminderText,
  mitzvaReminderFallback,
  personalReminderText,
  reminderTemplateValues,
} from '../../../web/email/reminder-texts';
import type { UnpaidMember } from '../../../web/email/reminder-types';
import { collapseBlankLines, htmlToText, templateSubject, templateText } from '../../../web/email/server-template';
import { fillTemplate } from '../../../web/email/templates';

describe('fillTemplate', () => {
  it.each([
    ['every occurrence', '{a}-{a}', { a: 'x' }, 'x-x'],
    ['a placeholder without an entry stays', '{a} {missing}', { a: 'x' }, 'x {missing}'],
    ['"$" in a value is literal', '{m}', { m: 'cost $& and $$ and $1' }, 'cost $& and $$ and $1'],
    ['a later entry fills what an earlier value brought', '{a}', { a: '{b}', b: 'B' }, 'B'],
    ['the last value is left as given', '{a}', { b: 'B', a: '{b}' }, '{b}'],
    ['Hebrew placeholder names', '{שם} {סכום}', { שם: 'דוד', סכום: '₪5' }, 'דוד ₪5'],
  ])('%s', (_, template, values, expected) => {
    expect(fillTemplate(template, values)).toBe(expected);
  });
});

describe('server template text', () => {
  it.each([
    ['two closed paragraphs', '<p>שלום</p><p>תודה</p>', 'שלום\n\nתודה'],
    ['br in any form, closing div', 'a<br>b<BR />c<br/>d<div>e</div>f', 'a\nb\nc\nde\nf'],
    ['a br with attributes is only dropped', 'a<br class="x">b', 'ab'],
    ['entities are decoded once', '&amp;lt;b&amp;gt; &lt;i&gt; &quot;x&quot;&nbsp;&amp; &hellip;', '&lt;b&gt; <i> "x" & &hellip;'],
    ['other tags are dropped and the ends trimmed', '  <h1 style="a">כותרת</h1>\n<span>טקסט</span>  ', 'כותרת\nטקסט'],
  ])('HTML: %s', (_, html, text) => {
    expect(htmlToText(html)).toBe(text);
  });

  it('takes the text template unless it is blank, and finds nothing in blank templates', () => {
    const template = (text: string, html: string) => ({ subject: '', text_template: text, html_template: html });
    expect(templateText(template('טקסט', '<p>html</p>'))).toBe('טקסט');
    expect(templateText(template(' \n ', '<p>html</p>'))).toBe('html');
    expect(templateText(template('', '<p> </p>'))).toBeNull();
    expect(templateText(template('', ''))).toBeNull();
    expect(templateText(undefined)).toBeNull();
  });

  it.each([
    ['a\n\n\nb', 'a\n\nb'],
    ['a\n \n\t\n  b', 'a\n\n  b'],
    ['a\r\n\r\n\r\nb', 'a\n\nb'],
    ['a\n\nb', 'a\n\nb'],
  ])('cuts runs of blank lines: %j', (text, expected) => {
    expect(collapseBlankLines(text)).toBe(expected);
  });

  it('makes the subject from the template or the fallback', () => {
    expect(templateSubject('תזכורת - {synagogue_name} ({synagogue_name})', 'אהל', 'x - ')).toBe('תזכורת - אהל (אהל)');
    expect(templateSubject('', 'אהל', 'תזכורת תשלום - ')).toBe('תזכורת תשלום - אהל');
  });
});

describe('reminder texts', () => {
  const dan: UnpaidMember = { id: 1, firstName: 'דן', lastName: 'לוי', amount: 1250, email: 'dan@example.org', mitzvotNames: ['שלישי', 'מפטיר', 'גלילה'] };
  const ruth: UnpaidMember = { id: 2, firstName: 'רות', lastName: '', amount: 0, mitzvotNames: [] };
  const fill = (text: string, buyer: UnpaidMember | null) => fillTemplate(text, reminderTemplateValues(buyer, 'אהל משה'));

  it('fills the template for one buyer', () => {
    const text = fill('{member_name} {member_last_name}: {total_unpaid} עבור {mitzvot_list}. {synagogue_name}', dan);
    expect(text).toBe('דן לוי: ₪1,250 עבור שלישי, מפטיר, גלילה. אהל משה');
    expect(fill('{member_name}|{member_last_name}|{unpaid_text}|{custom_message}', { ...ruth, firstName: '' })).toBe('מתפלל||המצוות שרכשת|');
  });

  it('gives each of several recipients their own names, amount and one bullet per mitzva', () => {
    const text = fill('{member_name} {member_last_name} {total_amount}\n• {mitzvot_list}\n{unpaid_list}', null);
    expect(personalReminderText(text, dan)).toBe(
      'דן לוי ₪1,250\n• שלישי\n• מפטיר\n• גלילה\n• שלישי\n• מפטיר\n• גלילה',
    );
    expect(personalReminderText(text, ruth)).toBe('רות  ₪0\n• המצוות שרכשת\n• המצוות שרכשת');
  });

  it('inserts a recipient\'s values as they are', () => {
    expect(personalReminderText('{member_name}', { ...ruth, firstName: '$& $1' })).toBe('$& $1');
  });

  it('writes the built-in text for one buyer and for several', () => {
    expect(builtInReminderText(dan, 'אהל משה').split('\n')).toEqual([
      'שלום דן,',
      '',
      'תזכורת: יש לך תשלום פתוח עבור מצוות שרכשת.',
      'שלישי, מפטיר, גלילה',
      '',
      'סה"כ לתשלום: ₪1,250',
      '',
      'בברכה,',
      'אהל משה',
    ]);
    const several = builtInReminderText(null, 'אהל משה');
    expect(personalReminderText(several, ruth)).toContain('שלום רות,\n\nתזכורת: יש לך תשלום פתוח עבור מצוות שרכשת.\n• המצוות שרכשת\n');
  });

  it('names the price in the one-mitzva reminder only when it is not zero', () => {
    expect(mitzvaReminderFallback('מפטיר', 180)).toBe('שלום,\nזוהי תזכורת בנוגע לתשלום עבור מפטיר בסכום ₪180.\nתודה רבה!');
    expect(mitzvaReminderFallback('מפטיר', 0)).toBe('שלום,\nזוהי תזכורת בנוגע לתשלום עבור מפטיר.\nתודה רבה!');
  });
});
