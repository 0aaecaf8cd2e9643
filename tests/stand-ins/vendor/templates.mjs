// The message templates the service keeps by key.
export function defaultTemplates() {
  return {
    payment_reminder: {
      key: 'payment_reminder',
      subject: 'תזכורת תשלום - {synagogue_name}',
      text_template:
        'שלום {member_name},\n\n' +
        'זוהי תזכורת ידידותית לתשלום עבור {unpaid_text}.\n' +
        'סכום לתשלום: {total_unpaid}\n\n' +
        'תודה רבה,\n{synagogue_name}',
      html_template:
        '<p>שלום {member_name},</p>' +
        '<p>זוהי תזכורת ידידותית לתשלום עבור {unpaid_text}.<br>סכום לתשלום: {total_unpaid}</p>' +
        '<p>תודה רבה,<br>{synagogue_name}</p>',
    },
    scan_confirmation: {
      key: 'scan_confirmation',
      subject: 'סיכום רכישה - {synagogue_name}',
      text_template:
        'שלום {member_name},\n\n' +
        'תודה רבה על רכישת המצוות בשבת {parasha_name}:\n\n' +
        '{mitzvot_list}\n\n' +
        'סה"כ: {total_amount}\n\n' +
        'שבת שלום!\n{synagogue_name}',
      html_template: '',
    },
  };
}
