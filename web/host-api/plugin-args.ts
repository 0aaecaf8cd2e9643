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

export const shellCommands = {
  open: 'plugin:shell|open',
};

export const shellArgs = {
  open: (path: string) => ({ path }),
};

export const labelPrintCommands = {
  printPdfDirect: 'print_pdf_direct',
};

export const labelPrintArgs = {
  printPdfDirect: (pdfBase64: string, printerName: string) => ({ pdfBase64, printerName }),
};
