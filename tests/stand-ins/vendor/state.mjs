// Everything one running service remembers: accounts with their password hashes, the bearer and
// refresh tokens it has issued, each account's data set, its templates and its update offer, and
// what it was told (password resets, dismissed versions, reported versions).
import { randomBytes, scryptSync, timingSafeEqual } from 'node:crypto';
import { sqliteTimestamp } from './clock.mjs';
import { createDataSet, createIdSource, replaceFromSnapshot } from './data-set.mjs';
import { defaultTemplates } from './templates.mjs';

const normaliseEmail = (email) =>
  String(email ?? '')
    .trim()
    .toLowerCase();
const hashPassword = (password, salt) => scryptSync(String(password), salt, 32);
const newToken = () => randomBytes(32).toString('hex');

export class VendorState {
  constructor() {
    this.ids = createIdSource();
    this.accounts = new Map(); // e-mail -> account
    // token -> { accountId, session }: a login starts a session, automatic logins continue it,
    // and a logout ends it with every token it issued.
    this.bearerTokens = new Map();
    this.refreshTokens = new Map();
    this.dataSets = new Map(); // account id -> data set
    this.templates = defaultTemplates();
    this.update = {
      latest_version: '1.0.0',
      download_url: null,
      release_notes: null,
      file_size: null,
    };
    this.downloads = new Map(); // file name -> bytes, served at /downloads/<name>
    this.passwordResets = [];
    this.dismissedVersions = [];
    this.versionReports = [];
    this.nextAccountId = 1;
  }

  /** Adds an account; `data` (optional) is a data set in upload form (records by code). */
  addAccount({ email, password, contact_name = '', synagogue_name = '', phone = null, data } = {}) {
    const key = normaliseEmail(email);
    if (!key || !password) throw new Error('an account needs an e-mail and a password');
    if (this.accounts.has(key)) throw new Error(`account ${key} exists`);
    const salt = randomBytes(16);
    const account = {
      id: this.nextAccountId++,
      email: key,
      salt,
      passwordHash: hashPassword(password, salt),
      contact_name,
      synagogue_name,
      phone,
      created_at: sqliteTimestamp(),
    };
    this.accounts.set(key, account);
    const dataSet = createDataSet();
    this.dataSets.set(account.id, dataSet);
    if (data) {
      replaceFromSnapshot(
        dataSet,
        { members: [], tickets: [], links: [], weeks: [], ...data },
        this.ids,
      );
      dataSet.lastSyncAt = null;
    }
    return account;
  }

  accountByEmail(email) {
    return this.accounts.get(normaliseEmail(email)) ?? null;
  }

  accountById(id) {
    for (const account of this.accounts.values()) if (account.id === id) return account;
    return null;
  }

  /** The account whose password matches, else null. */
  checkPassword(email, password) {
    const account = this.accountByEmail(email);
    if (!account || typeof password !== 'string' || password === '') return null;
    return timingSafeEqual(hashPassword(password, account.salt), account.passwordHash)
      ? account
      : null;
  }

  /** The `AccountUser` the service sends. */
  userOf(account) {
    return {
      id: account.id,
      email: account.email,
      contact_name: account.contact_name,
      synagogue_name: account.synagogue_name,
      phone: account.phone,
      created_at: account.created_at,
    };
  }

  newSession() {
    return newToken();
  }

  issueBearer(account, session = this.newSession()) {
    const token = newToken();
    this.bearerTokens.set(token, { accountId: account.id, session });
    return token;
  }

  issueRefresh(account, session) {
    const token = newToken();
    this.refreshTokens.set(token, { accountId: account.id, session });
    return token;
  }

  /** { account, session } of a bearer token, or null. */
  bearer(token) {
    const entry = typeof token === 'string' ? this.bearerTokens.get(token) : undefined;
    return entry ? { account: this.accountById(entry.accountId), session: entry.session } : null;
  }

  /** { account, session } of a refresh token, or null. */
  refresh(token) {
    const entry = typeof token === 'string' ? this.refreshTokens.get(token) : undefined;
    return entry ? { account: this.accountById(entry.accountId), session: entry.session } : null;
  }

  endSession(session) {
    for (const map of [this.bearerTokens, this.refreshTokens]) {
      for (const [token, entry] of map) if (entry.session === session) map.delete(token);
    }
  }

  /** Signs an account in without a login request (for tests): answers a bearer token. */
  signIn(email) {
    const account = this.accountByEmail(email);
    if (!account) throw new Error(`no account ${email}`);
    return this.issueBearer(account);
  }

  /** Makes every token of an account unusable, as when its sessions expire. */
  revokeTokens(email) {
    const account = this.accountByEmail(email);
    if (!account) return;
    for (const map of [this.bearerTokens, this.refreshTokens]) {
      for (const [token, entry] of map) if (entry.accountId === account.id) map.delete(token);
    }
  }

  dataFor(email) {
    const account = this.accountByEmail(email);
    if (!account) throw new Error(`no account ${email}`);
    return this.dataSets.get(account.id);
  }

  /** Offers `version` for download as `name`; `origin` is the service's own origin. */
  offerUpdate({ origin, version, name, bytes, release_notes = null, file_size = null }) {
    this.downloads.set(name, Buffer.from(bytes));
    this.update = {
      latest_version: version,
      download_url: `${origin}/downloads/${encodeURIComponent(name)}`,
      release_notes,
      file_size,
    };
  }

  dataSetOf(account) {
    return this.dataSets.get(account.id);
  }
}
