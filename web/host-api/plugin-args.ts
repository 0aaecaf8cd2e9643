// The host's plugin commands and the argument objects they take. Every key name that crosses
// to the host is written here and nowhere else.

export type SqlValue = number | string | null;

export interface SqlStatementArgs {
  query: string;
  values: SqlValue[];
}

export const sqlCommands = {
  load: 'plugin:sql|load',
  execute: 'plugin:sql|execute',
  select: 'plugin:sql|select',
  close: 'plugin:sql|close',
  executeBatch: 'plugin:sql|execute_batch',
  backup: 'plugin:sql|backup',
} as const;

export const sqlArgs = {
  load: (db: string) => ({ db }),
  statement: (db: string, query: string, values: SqlValue[]) => ({ db, query, values }),
  close: (db: string) => ({ db }),
  batch: (db: string, statements: SqlStatementArgs[]) => ({
    db,
    statements: statements.map(({ query, values }) => ({ query, values })),
  }),
};

export type StoreAutoSave = boolean | number;

export const storeCommands = {
  load: 'plugin:store|load',
  getStore: 'plugin:store|get_store',
  get: 'plugin:store|get',
  set: 'plugin:store|set',
  has: 'plugin:store|has',
  delete: 'plugin:store|delete',
  keys: 'plugin:store|keys',
  values: 'plugin:store|values',
  entries: 'plugin:store|entries',
  length: 'plugin:store|length',
  clear: 'plugin:store|clear',
  reset: 'plugin:store|reset',
  reload: 'plugin:store|reload',
  save: 'plugin:store|save',
} as const;

export const storeArgs = {
  load: (path: string, autoSave: StoreAutoSave) => ({ path, autoSave }),
  getStore: (path: string) => ({ path }),
  resource: (rid: number) => ({ rid }),
  key: (rid: number, key: string) => ({ rid, key }),
  set: (rid: number, key: string, value: unknown) => ({ rid, key, value }),
};

export interface HttpClientConfig {
  method: string;
  url: string;
  headers: [string, string][];
  data: string | null;
  connectTimeout: number | null;
  maxRedirections: number | null;
}

export const httpCommands = {
  fetch: 'plugin:http|fetch',
  send: 'plugin:http|fetch_send',
  readBody: 'plugin:http|fetch_read_body',
  cancel: 'plugin:http|fetch_cancel',
  cancelBody: 'plugin:http|fetch_cancel_body',
} as const;

export const httpArgs = {
  fetch: (config: HttpClientConfig) => ({
    clientConfig: {
      method: config.method,
      url: config.url,
      headers: config.headers,
      data: config.data,
      connectTimeout: config.connectTimeout,
      maxRedirections: config.maxRedirections,
    },
  }),
  resource: (rid: number) => ({ rid }),
};

export const windowCommands = {
  minimize: 'plugin:window|minimize',
  maximize: 'plugin:window|maximize',
  unmaximize: 'plugin:window|unmaximize',
  isMaximized: 'plugin:window|is_maximized',
  close: 'plugin:window|close',
  startDragging: 'plugin:window|start_dragging',
} as const;

export const windowArgs = {
  label: (label: string) => ({ label }),
};

export const appCommands = {
  version: 'plugin:app|version',
  name: 'plugin:app|name',
  identifier: 'plugin:app|identifier',
} as const;

export const secretCommands = {
  get: 'get_secret',
  set: 'set_secret',
  delete: 'delete_secret',
  lasts: 'secret_store_lasts',
} as const;

export const secretArgs = {
  name: (name: string) => ({ name }),
  set: (name: string, value: string) => ({ name, value }),
};

export const printCommands = {
  listPrinters: 'get_system_printers',
  printPdfDirect: 'print_pdf_direct',
} as const;

export const printArgs = {
  printPdf: (pdfBase64: string, printerName: string) => ({ pdfBase64, printerName }),
};

// Google sign-in and e-mail. The fields of the two e-mail records are snake_case.
export const googleCommands = {
  signIn: 'start_google_oauth',
  authUrl: 'get_google_auth_url',
  authUrlMobile: 'get_google_auth_url_mobile',
  exchangeCode: 'exchange_google_code',
  exchangeCodeMobile: 'exchange_google_code_mobile',
  refreshToken: 'refresh_google_token',
} as const;

export const googleArgs = {
  loginHint: (loginHint: string | null) => ({ loginHint }),
  code: (code: string, redirectUriOverride: string | null = null) => ({ code, redirectUriOverride }),
  mobileCode: (code: string) => ({ code }),
  refreshToken: (refreshToken: string) => ({ refreshToken }),
};

export interface GmailMessage {
  accessToken: string;
  toEmail: string;
  toName: string;
  subject: string;
  body: string;
  fromEmail: string;
  fromName: string;
}

export interface EmailConfig {
  sender_email: string;
  sender_name: string;
  app_password: string;
}

export interface EmailRequest {
  to_email: string;
  to_name: string;
  subject: string;
  body: string;
}

export const mailCommands = {
  sendGmail: 'send_email_gmail',
  sendSmtp: 'send_email',
  testSmtp: 'test_email_connection',
} as const;

export const mailArgs = {
  gmail: (m: GmailMessage) => ({
    accessToken: m.accessToken,
    toEmail: m.toEmail,
    toName: m.toName,
    subject: m.subject,
    body: m.body,
    fromEmail: m.fromEmail,
    fromName: m.fromName,
  }),
  config: (c: EmailConfig) => ({
    config: { sender_email: c.sender_email, sender_name: c.sender_name, app_password: c.app_password },
  }),
  send: (c: EmailConfig, r: EmailRequest) => ({
    ...mailArgs.config(c),
    request: { to_email: r.to_email, to_name: r.to_name, subject: r.subject, body: r.body },
  }),
};

export const shellCommands = {
  open: 'plugin:shell|open',
} as const;

export const shellArgs = {
  open: (path: string) => ({ path }),
};

export const fileCommands = {
  download: 'download_file',
  open: 'open_file',
} as const;

export const fileArgs = {
  download: (url: string, filename: string) => ({ url, filename }),
  open: (path: string) => ({ path }),
};
