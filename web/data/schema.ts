// The statements that create the tables in their current form.

export const CREATE_MEMBERS = `CREATE TABLE IF NOT EXISTS members (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  code TEXT UNIQUE NOT NULL,
  first_name TEXT NOT NULL,
  last_name TEXT NOT NULL,
  phone TEXT,
  email TEXT,
  notes TEXT,
  notification_preferences TEXT,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
)`;

export const CREATE_TICKETS = `CREATE TABLE IF NOT EXISTS tickets (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  code TEXT UNIQUE NOT NULL,
  name TEXT NOT NULL,
  price REAL DEFAULT 0,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  notes TEXT,
  available_on_holidays INTEGER DEFAULT 1,
  holidays_only INTEGER DEFAULT 0
)`;

// The holiday columns are added afterwards, also in a new file.
export const CREATE_WEEKS = `CREATE TABLE IF NOT EXISTS weeks (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  week_number INTEGER NOT NULL,
  year INTEGER NOT NULL,
  parasha_name_he TEXT,
  parasha_name_en TEXT,
  parasha_ref TEXT,
  shabbat_date TEXT,
  is_current INTEGER DEFAULT 0,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  UNIQUE(week_number, year)
)`;

export const CREATE_SETTINGS = `CREATE TABLE IF NOT EXISTS settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL,
  updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
)`;

// The payment columns are added afterwards, also in a new file.
export const CREATE_LINKS = `CREATE TABLE IF NOT EXISTS links (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL,
  ticket_id INTEGER NOT NULL,
  linked_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  week_number INTEGER NOT NULL,
  year INTEGER NOT NULL,
  bid_price REAL DEFAULT 0,
  FOREIGN KEY (member_id) REFERENCES members(id),
  FOREIGN KEY (ticket_id) REFERENCES tickets(id),
  UNIQUE(member_id, ticket_id, week_number, year)
)`;

// The target of the rebuild of a `links` table from before week numbers.
export const CREATE_LINKS_NEW = `CREATE TABLE links_new (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL,
  ticket_id INTEGER NOT NULL,
  linked_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  week_number INTEGER NOT NULL,
  year INTEGER NOT NULL,
  FOREIGN KEY (member_id) REFERENCES members(id),
  FOREIGN KEY (ticket_id) REFERENCES tickets(id),
  UNIQUE(member_id, ticket_id, week_number, year)
)`;

// Indexes for the week queries. The column order of the links index matters: the week's
// purchases by mitzva are read through (week_number, year, ticket_id); an index on the week
// alone is slower than none for that query. Neither changes a stored row, and a file that
// has them stays readable by earlier versions.
export const CREATE_LINKS_WEEK_INDEX =
  'CREATE INDEX IF NOT EXISTS idx_links_week_ticket ON links (week_number, year, ticket_id)';
export const CREATE_MEMBERS_NAME_INDEX =
  'CREATE INDEX IF NOT EXISTS idx_members_name ON members (last_name, first_name)';
