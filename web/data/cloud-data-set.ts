// The data set a download from the service brings.

type Row = Record<string, unknown>;

/** The `data` of a download; every list may be missing. */
export interface CloudDataSet {
  members?: Row[];
  tickets?: Row[];
  links?: Row[];
  weeks?: Row[];
  lastSyncAt?: unknown;
  serverTime?: string | null;
}
