import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { act, render, screen } from '@testing-library/react';
import { useTranslation } from 'react-i18next';
import type { i18n as I18n } from 'i18next';
import { initTranslations } from '../../web/frame/i18n';
import { translationHe } from '../../web/frame/translations-he';
import { dictionaryKeys } from './dictionary-keys';

function leaves(node: object, prefix = ''): Map<string, unknown> {
  const found = new Map<string, unknown>();
  for (const [key, value] of Object.entries(node)) {
    const path = prefix ? `${prefix}.${key}` : key;
    if (value !== null && typeof value === 'object') {
      for (const [p, v] of leaves(value, path)) found.set(p, v);
    } else {
      found.set(path, value);
    }
  }
  return found;
}

const allTexts = leaves(translationHe);

describe('Hebrew dictionary', () => {
  it('holds every named key, in ten groups, plus the error label the lists screens need', () => {
    const expected = Object.entries(dictionaryKeys).flatMap(([group, keys]) =>
      keys.map((key) => `${group}.${key}`),
    );
    expect(expected).toHaveLength(417);
    expect(Object.keys(translationHe)).toEqual(Object.keys(dictionaryKeys));
    const missing = expected.filter((key) => !allTexts.has(key));
    expect(missing).toEqual([]);
    const extra = [...allTexts.keys()].filter((key) => !expected.includes(key));
    expect(extra).toEqual(['common.error']);
  });

  it('has only plain texts, two or three key parts, and the known placeholders', () => {
    const known = new Set(['count', 'start', 'end', 'name', 'code', 'total', 'mitzva', 'number', 'price']);
    const used = new Set<string>();
    const multiline: string[] = [];
    for (const [key, text] of allTexts) {
      expect(typeof text, key).toBe('string');
      expect(key.split('.').length, key).toBeGreaterThanOrEqual(2);
      expect(key.split('.').length, key).toBeLessThanOrEqual(3);
      for (const match of (text as string).matchAll(/\{\{(\w+)\}\}/g)) used.add(match[1]!);
      if ((text as string).includes('\n')) multiline.push(key);
    }
    expect([...used].sort()).toEqual([...known].sort());
    expect(multiline.sort()).toEqual(['mitzvot.emailModal.emailBody', 'settings.email.templatePlaceholder']);
  });
});

describe('translation lookup', () => {
  let i18n: I18n;

  beforeAll(() => {
    i18n = initTranslations();
  });

  afterEach(async () => {
    await i18n.changeLanguage('he');
  });

  it('starts in Hebrew with the dictionary ready at once, and initialises only once', () => {
    expect(i18n.isInitialized).toBe(true);
    expect(i18n.language).toBe('he');
    expect(i18n.t('app.initDb')).toBe('מאתחל מסד נתונים...');
    expect(initTranslations()).toBe(i18n);
  });

  it.each([
    ['common.tryAgain', 'נסה שוב'],
    ['common.no', 'ביטול'],
    ['app.dbError', 'שגיאה באתחול מסד הנתונים'],
    ['dashboard.editPurchase.mitzva', 'מצווה:'],
    ['reminderModal.noEmail', 'אין כתובת מייל למתפלל'],
    ['members.stats.total', 'סה"כ'],
    ['members.clickToAdd', "לחץ על 'הוסף מתפלל חדש' כדי להתחיל"],
    ['members.messages.confirmDelete', 'האם אתה בטוח שברצונך למחוק מתפלל זה? כל הקישורים שלו יימחקו גם.'],
    ['members.import.dropzoneHint', 'קבצי .xlsx או .xls'],
    ['mitzvot.create.namePlaceholder', 'לדוגמה: עליה לתורה ראשון'],
    ['mitzvot.printPosition.downloadPdf', 'הורד כ-PDF'],
    ['mitzvot.import.success', 'הייבוא הושלם בהצלחה!'],
    ['settings.tabs.email', 'תבנית הודעה'],
    ['settings.language.english', 'English'],
    ['settings.language.french', 'Français'],
    [
      'settings.email.templatePlaceholder',
      'שלום {name},\n\nתודה על רכישת המצוות.\n\nפירוט:\n{mitzvot}\n\nסה"כ לתשלום: {total}\n\nבברכה,\nבית הכנסת',
    ],
    [
      'settings.email.templateHint',
      'השתמש ב-{name} לשם המתפלל, {mitzvot} לרשימת המצוות, ו-{total} לסכום הכולל.',
    ],
    ['nav.settings', 'הגדרות'],
    ['common.error', 'שגיאה'],
  ])('%s answers its text', (key, text) => {
    expect(i18n.t(key)).toBe(text);
  });

  it.each([
    ['a code', { code: 'M-0042' }, 'קוד QR: M-0042 (לא ניתן לשינוי)'],
    ['markup, unescaped', { code: '<b>"A&B"</b>' }, 'קוד QR: <b>"A&B"</b> (לא ניתן לשינוי)'],
    ['no value', {}, 'קוד QR: {{code}} (לא ניתן לשינוי)'],
    ['a value holding a placeholder', { code: '{{count}}', count: 7 }, 'קוד QR: {{count}} (לא ניתן לשינוי)'],
  ])('fills {{code}} of members.edit.qrCodeFixed given %s', (_, values, text) => {
    expect(i18n.t('members.edit.qrCodeFixed', values)).toBe(text);
  });

  it('leaves single-brace template names alone and uses no plural forms for a count', () => {
    expect(i18n.t('settings.email.templateHint', { name: 'X', total: 5 })).toBe(
      'השתמש ב-{name} לשם המתפלל, {mitzvot} לרשימת המצוות, ו-{total} לסכום הכולל.',
    );
    expect(i18n.t('common.rowsFound', { count: 1 })).toBe('נמצאו 1 שורות');
    expect(i18n.t('mitzvot.messages.confirmDeleteMultiple', { count: 3 })).toBe(
      'האם אתה בטוח שברצונך למחוק 3 מצוות?',
    );
  });

  it('answers the fallback the reader names, else the key, and never overrides a held text', () => {
    expect(i18n.t('reminder.title', 'שליחת תזכורת תשלום')).toBe('שליחת תזכורת תשלום');
    expect(i18n.t('reminder.defaultMessage', { defaultValue: 'תזכורת על {{mitzva}}', mitzva: 'מפטיר' })).toBe(
      'תזכורת על מפטיר',
    );
    expect(i18n.t('reminder.nothing')).toBe('reminder.nothing');
    expect(i18n.t('reminderModal.noPhone', 'אין מספר טלפון')).toBe('אין מספר טלפון למתפלל');
    // Keys are exact and case-sensitive.
    expect(i18n.t('reminderModal.title')).toBe('שליחת תזכורת');
    expect(i18n.t('reminder.title')).toBe('reminder.title');
    expect(i18n.t('Common.save')).toBe('Common.save');
  });

  it('keeps answering Hebrew after a switch to a language without a dictionary', async () => {
    await i18n.changeLanguage('fr');
    expect(i18n.language).toBe('fr');
    expect(i18n.t('settings.language.french')).toBe('Français');
    expect(i18n.t('common.save')).toBe('שמור');
    expect(i18n.t('reminder.to', 'אל')).toBe('אל');
  });

  it('serves the React hook, which renders again on a change of language', async () => {
    function Probe() {
      const { t, i18n: instance } = useTranslation();
      return (
        <p>
          {instance.language}: {t('common.tryAgain')}
        </p>
      );
    }
    render(<Probe />);
    expect(screen.getByText('he: נסה שוב')).toBeTruthy();
    await act(async () => {
      await i18n.changeLanguage('en');
    });
    expect(screen.getByText('en: נסה שוב')).toBeTruthy();
  });
});
