// The local message template that wraps every templated e-mail, and the placeholder rule.

export interface LocalEmailTemplate {
  subject: string;
  html: string;
  text: string;
}

const PAYMENT_REMINDER_HTML = `<!DOCTYPE html>
<html dir="rtl" lang="he">
<head>
<meta charset="UTF-8">
<meta name="viewport" content="width=device-width, initial-scale=1.0">
</head>
<body style="background: #f8f4ef; margin: 0; padding: 20px; direction: rtl; text-align: right; font-family: -apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, 'Helvetica Neue', Arial, sans-serif;">
<div style="max-width: 600px; margin: 0 auto; background: white; border-radius: 16px; box-shadow: 0 4px 20px rgba(0, 0, 0, 0.08); overflow: hidden;">
<div style="text-align: center; background: linear-gradient(135deg, #4FA8D9 0%, #1E5AA8 100%); padding: 30px 20px;">
<h1 style="color: white; margin: 0; font-size: 28px; font-weight: 600;">{synagogue_name}</h1>
</div>
<div style="white-space: pre-wrap; line-height: 1.5; color: #333; font-size: 16px; padding: 30px; direction: rtl; text-align: right;">{custom_message}</div>
<div style="padding: 20px 30px; border-top: 1px solid #eee; text-align: center; color: #888; font-size: 12px; background: #fafafa;">
<p style="margin: 0;">הודעה זו נשלחה ממערכת Tamrodel</p>
</div>
</div>
</body>
</html>`;

export const LOCAL_EMAIL_TEMPLATES: Record<string, LocalEmailTemplate> = {
  payment_reminder: {
    subject: 'סיכום רכישה - {synagogue_name}',
    html: PAYMENT_REMINDER_HTML,
    text: '{custom_message}',
  },
};

/** The local template of that key, else the payment reminder. */
export function getLocalTemplate(key: string): LocalEmailTemplate {
  return LOCAL_EMAIL_TEMPLATES[key] ?? LOCAL_EMAIL_TEMPLATES.payment_reminder;
}

/**
 * Replaces every `{name}` of each entry, in the entries' order, by its value as it stands
 * (a "$" in a value is not a pattern). A placeholder without an entry stays.
 */
export function fillTemplate(template: string, values: Record<string, string>): string {
  let text = template;
  for (const [name, value] of Object.entries(values)) text = text.split(`{${name}}`).join(value);
  return text;
}

const HTML_ENTITIES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

/** The text as HTML shows it: markup characters become entities. */
export function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (char) => HTML_ENTITIES[char]!);
}
