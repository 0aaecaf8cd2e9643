/*
 * Tests the SQL plugin through its command handler, as the page would call it. Each test gets a
 * fresh folder named after the process and the test, preloads one connection string into it, and
 * sends load, execute, execute_batch, select, backup and close requests. The plugin answers
 * through a callback, which the fixture turns into a future so that each call returns the reply;
 * helpers then either expect success and return the value or expect failure and return the error
 * text. Two tests build their own plugin to check preload against an existing empty file and
 * against a folder that cannot be made.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <limits>

#include "ipc/invoke_message.h"
#include "plugins/sql/sql_plugin.h"

namespace fs = std::filesystem;
using namespace tamrodel;

namespace {

// The only connection string that is preloaded; its file part resolves inside the fixture folder,
// as the check on dir_ / "deveror.db" shows.
constexpr const char* kDb = "sqlite:deveror.db";

class SqlPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep concurrent runs and different tests from sharing a
    // database; the parent is what gets removed, while the plugin works in the child folder.
    dir_ = fs::temp_directory_path() /
           ("sqltest-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
           "com.tamrodel.app";
    // Leftovers of an earlier run with the same name are removed so that preload starts from an
    // empty folder.
    fs::remove_all(dir_.parent_path());
    plugin_ = std::make_unique<SqlPlugin>();
    // preload answers nullopt on success or an error text; a failure here stops the test, since
    // every later call needs the database.
    ASSERT_EQ(plugin_->preload(dir_, {kDb}), std::nullopt);
  }
  void TearDown() override {
    // The plugin is destroyed before its folder is removed, so nothing the fixture made still
    // refers to the files when they go.
    plugin_.reset();
    fs::remove_all(dir_.parent_path());
  }

  InvokeResult call(const std::string& command, Json args) {
    // Whether handle answers at once or later, the future blocks call until the callback has
    // delivered the reply.
    std::promise<InvokeResult> answer;
    // The request carries the plugin-prefixed command name and the arguments; its other fields are
    // the same for every call.
    InvokeRequest request{"plugin:sql|" + command, std::move(args), false, "tamrodel://localhost",
                          "main"};
    const bool handled =
        plugin_->handle(command, request, [&](InvokeResult r) { answer.set_value(std::move(r)); });
    // handle reports whether the plugin recognises the command; every command used in these tests
    // must be recognised.
    EXPECT_TRUE(handled);
    return answer.get_future().get();
  }
  Json ok(const std::string& command, Json args) {
    auto result = call(command, std::move(args));
    EXPECT_TRUE(result.ok) << result.error;
    return result.value_tree();
  }
  std::string error(const std::string& command, Json args) {
    auto result = call(command, std::move(args));
    EXPECT_FALSE(result.ok);
    return result.error;
  }
  Json select(const std::string& query, Json values = Json::array()) {
    // values defaults to an empty array, so queries without parameters need not pass one.
    return ok("select", {{"db", kDb}, {"query", query}, {"values", values}});
  }

  fs::path dir_;
  std::unique_ptr<SqlPlugin> plugin_;
};

}  // namespace

TEST_F(SqlPluginTest, PreloadCreatesTheFileInWalModeWithForeignKeysOn) {
  EXPECT_TRUE(fs::exists(dir_ / "deveror.db"));
  EXPECT_EQ(select("PRAGMA journal_mode")[0]["journal_mode"], "wal");
  EXPECT_EQ(select("PRAGMA foreign_keys")[0]["foreign_keys"], 1);
  // Loading a database that is already preloaded succeeds and answers with its connection string.
  EXPECT_EQ(ok("load", {{"db", kDb}}), kDb);
}

TEST_F(SqlPluginTest, ParametersAreBoundByTheirNumber) {
  ok("execute", {{"db", kDb}, {"query", "CREATE TABLE t (a, b, c)"}, {"values", Json::array()}});
  // $2 before $1, and $1 used twice.
  const auto inserted =
      ok("execute", {{"db", kDb},
                     {"query", "INSERT INTO t (a, b, c) VALUES ($2, $1, $2 || $1)"},
                     {"values", {"one", "two"}}});
  // With values ["one", "two"], $2 binds "two" and $1 binds "one", so a = two, b = one and c = two
  // || one = "twoone"; the table is new, so the first row id is 1.
  EXPECT_EQ(inserted["rowsAffected"], 1);
  EXPECT_EQ(inserted["lastInsertId"], 1);
  const auto rows = select("SELECT a, b, c AS joined FROM t WHERE a = $1", {"two"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (Json{{"a", "two"}, {"b", "one"}, {"joined", "twoone"}}));
}

TEST_F(SqlPluginTest, ValuesKeepTheirTypes) {
  const auto rows = select("SELECT $1 AS n, $2 AS f, $3 AS s, $4 AS z, $5 AS yes",
                           {42, 1.5, "שלום", nullptr, true});
  // True comes back as 1 because SQLite keeps booleans as integers; the Hebrew text shows UTF-8
  // survives unchanged.
  EXPECT_EQ(rows[0], (Json{{"n", 42}, {"f", 1.5}, {"s", "שלום"}, {"z", nullptr}, {"yes", 1}}));
}

// Rows are written as JSON text while stepping; the text must read back as exactly the values
// SQLite holds, whatever they are.
TEST_F(SqlPluginTest, RowsWrittenAsTextReadBackAsTheStoredValues) {
  struct Case {
    const char* expression;
    Json expected;
  };
  // Each case pairs a SQL expression with the Json its value must parse to: integer extremes,
  // doubles needing full precision, an infinity, NULL, text needing escapes, text that is not
  // UTF-8, and a blob that comes back as an array of byte values.
  const Case cases[] = {
      {"9223372036854775807", 9223372036854775807LL},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"180.5", 180.5},
      {"0.1 + 0.2", 0.1 + 0.2},
      {"1e300 * 10", 1e301},
      {"2.0", 2.0},
      {"9e999", nullptr},  // infinity has no JSON form
      {"NULL", nullptr},
      {"'quote \" back\\slash'", "quote \" back\\slash"},
      {"'line' || char(10) || 'tab' || char(9) || 'bell' || char(7)", "line\ntab\tbell\u0007"},
      {"'שלום עולם ✓'", "שלום עולם ✓"},
      {"CAST(x'41ff42' AS TEXT)", "A\uFFFDB"},  // bytes that are not UTF-8 are repaired
      {"x'00ff10'", Json::array({0, 255, 16})},
  };
  for (const auto& c : cases) {
    // Each expression is selected as the single column v, so exactly one row with one key is
    // expected.
    const Json rows = select(std::string("SELECT ") + c.expression + " AS v");
    ASSERT_EQ(rows.size(), 1u) << c.expression;
    EXPECT_EQ(rows[0]["v"], c.expected) << c.expression;
  }
  // Keys keep column order and are escaped; an empty answer is an empty array.
  EXPECT_EQ(select(R"(SELECT 1 AS "b""q", 2 AS a)").dump(), R"([{"b\"q":1,"a":2}])");
  // A query with no rows dumps as an empty array, not null or an empty object.
  EXPECT_EQ(select("SELECT 1 WHERE 0").dump(), "[]");
  // A later column of the same name wins, in the place of the first, as in a parsed object.
  EXPECT_EQ(select("SELECT 1 AS a, 2 AS b, 3 AS a").dump(), R"([{"a":3,"b":2}])");
}

// The reply carries the rows as a table, the column names once and then each row's values.
TEST_F(SqlPluginTest, RowsTravelAsATableOfNamesThenValues) {
  // reply_envelope_text gives the exact text sent back to the page, so the table layout is checked
  // character for character.
  const auto reply = [this](const std::string& query) {
    return reply_envelope_text(
        call("select", {{"db", kDb}, {"query", query}, {"values", Json::array()}}));
  };
  EXPECT_EQ(reply("SELECT 1 AS a, 'x' AS b UNION ALL SELECT 2, NULL"),
            R"({"ok":true,"table":[["a","b"],[1,"x"],[2,null]]})");
  // With no rows the table still holds its header row, so the column names are known.
  EXPECT_EQ(reply("SELECT 1 AS a WHERE 0"), R"({"ok":true,"table":[["a"]]})");
  // A failed query keeps the same envelope, with ok false and SQLite's own message.
  EXPECT_EQ(reply("SELECT x FROM nowhere"), R"({"ok":false,"error":"no such table: nowhere"})");
}

TEST_F(SqlPluginTest, ForeignKeysAreEnforced) {
  ok("execute", {{"db", kDb}, {"query", "CREATE TABLE p (id INTEGER PRIMARY KEY)"}});
  ok("execute", {{"db", kDb},
                 {"query", "CREATE TABLE c (id INTEGER PRIMARY KEY, p INTEGER REFERENCES p(id))"}});
  // No parent row 7 exists; the insert fails only because preload switched foreign keys on, which
  // SQLite leaves off by default.
  EXPECT_EQ(error("execute", {{"db", kDb}, {"query", "INSERT INTO c (p) VALUES (7)"}}),
            "FOREIGN KEY constraint failed");
}

TEST_F(SqlPluginTest, BatchIsAtomic) {
  ok("execute",
     {{"db", kDb}, {"query", "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT NOT NULL)"}});
  ok("execute", {{"db", kDb}, {"query", "INSERT INTO t (v) VALUES ('kept')"}});
  // The third statement breaks NOT NULL after the DELETE and the first INSERT have run, so the
  // whole batch must be rolled back.
  const std::string message = error(
      "execute_batch", {{"db", kDb},
                        {"statements",
                         {{{"query", "DELETE FROM t"}, {"values", Json::array()}},
                          {{"query", "INSERT INTO t (v) VALUES ($1)"}, {"values", {"new"}}},
                          {{"query", "INSERT INTO t (v) VALUES ($1)"}, {"values", {nullptr}}}}}});
  EXPECT_EQ(message, "NOT NULL constraint failed: t.v");
  // Only the row written before the failed batch remains.
  EXPECT_EQ(select("SELECT v FROM t"), (Json::array({{{"v", "kept"}}})));

  const auto outcomes =
      ok("execute_batch", {{"db", kDb},
                           {"statements",
                            {{{"query", "DELETE FROM t"}, {"values", Json::array()}},
                             {{"query", "INSERT INTO t (v) VALUES ($1)"}, {"values", {"a"}}}}}});
  // A successful batch answers one outcome per statement, in order; the DELETE removed the single
  // row that was kept.
  EXPECT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0]["rowsAffected"], 1);
  EXPECT_EQ(select("SELECT v FROM t"), (Json::array({{{"v", "a"}}})));
}

TEST_F(SqlPluginTest, RefusesWhatThePageMustNotDo) {
  // Only the preloaded connection string; no path ever comes from the page.
  for (const char* db :
       {"sqlite:other.db", "sqlite:../deveror.db", "sqlite:/etc/passwd", "deveror.db"}) {
    // The refused strings name a database that was not preloaded, a relative escape, an absolute
    // path and a string lacking the sqlite: prefix; the error repeats the string given.
    EXPECT_EQ(error("load", {{"db", db}}), std::string("database ") + db + " is not loaded");
  }
  // A refused load must not create a file as a side effect.
  EXPECT_FALSE(fs::exists(dir_ / "other.db"));
  // One statement per call: trailing SQL is refused, trailing blanks and comments are not.
  ok("execute", {{"db", kDb}, {"query", "CREATE TABLE t (a)"}});
  // The whole call is refused, and the count of 1 below shows the INSERT in front of the DROP did
  // not run either.
  EXPECT_EQ(error("execute", {{"db", kDb}, {"query", "INSERT INTO t VALUES (1); DROP TABLE t"}}),
            "only one SQL statement may be run per call");
  // After the semicolon only blanks and a line comment follow, so no second statement is found and
  // this runs.
  ok("execute", {{"db", kDb}, {"query", "INSERT INTO t VALUES (1);  -- done\n"}});
  EXPECT_EQ(select("SELECT count(*) AS n FROM t")[0]["n"], 1);
}

TEST_F(SqlPluginTest, StaysInsideItsFolderAndItsBatch) {
  ok("execute", {{"db", kDb}, {"query", "CREATE TABLE t (v TEXT)"}});
  ok("execute", {{"db", kDb}, {"query", "INSERT INTO t VALUES ('kept')"}});
  // A file beside the app folder, outside the folder the plugin works in.
  const fs::path outside = dir_.parent_path() / "outside.db";
  const std::string attach_refused = "attaching or detaching databases is not allowed";
  // VACUUM INTO writes a copy to any path, so it is refused with the same message as ATTACH and
  // DETACH.
  for (const std::string& query :
       {"ATTACH DATABASE '" + outside.string() + "' AS o", "VACUUM INTO '" + outside.string() + "'",
        std::string("DETACH DATABASE o")}) {
    EXPECT_EQ(error("execute", {{"db", kDb}, {"query", query}}), attach_refused) << query;
    // The batch command refuses the same statements; only its failure is checked.
    error("execute_batch", {{"db", kDb}, {"statements", {{{"query", query}}}}});
  }
  EXPECT_FALSE(fs::exists(outside));

  // A transaction statement would end the batch's own transaction half way.
  for (const char* control : {"COMMIT", "ROLLBACK", "BEGIN", "SAVEPOINT s", "RELEASE s"}) {
    // The control statement sits between a DELETE and an INSERT; the kept row checked below shows
    // the DELETE was rolled back as well.
    const Json statements = {{{"query", "DELETE FROM t"}},
                             {{"query", control}},
                             {{"query", "INSERT INTO t VALUES ('new')"}}};
    EXPECT_EQ(error("execute_batch", {{"db", kDb}, {"statements", statements}}),
              "transaction control is not allowed inside a batch")
        << control;
    EXPECT_EQ(select("SELECT v FROM t"), (Json::array({{{"v", "kept"}}}))) << control;
  }

  // A parameter without a value is an error, not NULL.
  EXPECT_EQ(
      error("select", {{"db", kDb}, {"query", "SELECT $1 AS a, $3 AS c"}, {"values", {1, 2}}}),
      "no value for parameter $3");
  // Named parameters such as :v are checked the same way, and leaving out values counts as giving
  // none.
  EXPECT_EQ(error("execute", {{"db", kDb}, {"query", "INSERT INTO t VALUES (:v)"}}),
            "no value for parameter :v");
  EXPECT_EQ(error("execute_batch",
                  {{"db", kDb}, {"statements", {{{"query", "INSERT INTO t VALUES ($1)"}}}}}),
            "no value for parameter $1");
  // None of the failed inserts above added a row; only the first kept row remains.
  EXPECT_EQ(select("SELECT count(*) AS n FROM t")[0]["n"], 1);
}

// A zero-length existing file must still end up in WAL mode; since that mode is stored in the
// database file, a separate SQLite connection opened after the plugin is destroyed can read it.
TEST(SqlPluginPreload, PutsAnExistingFileInWalMode) {
  // An empty file, as a start killed before its first statement leaves it.
  const fs::path dir = fs::temp_directory_path() / ("sql-empty-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "deveror.db").close();
  {
    SqlPlugin plugin;
    ASSERT_EQ(plugin.preload(dir, {kDb}), std::nullopt);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "deveror.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  fs::remove_all(dir);
}

TEST_F(SqlPluginTest, ErrorsAreSqliteTextsAndArgumentTexts) {
  EXPECT_EQ(error("select", {{"db", kDb}, {"query", "SELECT * FROM nowhere"}}),
            "no such table: nowhere");
  // Argument errors name the key and the command, then give the reason.
  EXPECT_EQ(
      error("execute", {{"db", kDb}}),
      "invalid args `query` for command `execute`: command execute missing required key query");
  EXPECT_EQ(error("select", {{"db", 5}, {"query", "SELECT 1"}}),
            "invalid args `db` for command `select`: invalid type: integer `5`, expected a string");
  // close with no arguments succeeds and answers true.
  EXPECT_EQ(ok("close", Json::object()), true);
}

// A plain file where the parent folder should be makes folder creation fail; preload reports this
// as text.
TEST(SqlPluginPreload, FailsWhenTheFolderCannotBeMade) {
  const fs::path blocker =
      fs::temp_directory_path() / ("sql-blocker-" + std::to_string(::getpid()));
  std::ofstream(blocker) << "a file where a folder should be";
  SqlPlugin plugin;
  auto failure = plugin.preload(blocker / "com.tamrodel.app", {kDb});
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find("failed to create the configuration folder"), std::string::npos);
  fs::remove(blocker);
}

TEST_F(SqlPluginTest, BackupCopiesTheDatabaseIntoANewDatedFileBesideIt) {
  ok("execute", {{"db", kDb}, {"query", "CREATE TABLE t (v TEXT)"}});
  ok("execute", {{"db", kDb}, {"query", "INSERT INTO t VALUES ($1)"}, {"values", {"kept"}}});
  // Each backup answers the path of its new file as a string.
  const fs::path first = ok("backup", {{"db", kDb}}).get<std::string>();
  const fs::path second = ok("backup", {{"db", kDb}}).get<std::string>();

  EXPECT_EQ(first.parent_path(), dir_ / "backups");
  // Two backups in a row still get different names, so neither overwrites the other.
  EXPECT_NE(first, second);
  // rfind from position 0 checks that the file name starts with the prefix.
  EXPECT_EQ(first.filename().string().rfind("deveror-", 0), 0u) << first;
  EXPECT_EQ(first.extension(), ".db");
  // The backups folder is owner-only: 0700, with nothing for group or others.
  EXPECT_EQ(fs::status(dir_ / "backups").permissions() & fs::perms::all, fs::perms::owner_all);
  sqlite3* copy = nullptr;
  // The second copy, opened read-only, must hold the row inserted before both backups.
  ASSERT_EQ(sqlite3_open_v2(second.c_str(), &copy, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(copy, "SELECT v FROM t", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "kept");
  sqlite3_finalize(statement);
  sqlite3_close(copy);

  // The page names no file: only a loaded database is copied, under the host's name.
  EXPECT_EQ(error("backup", {{"db", "sqlite:/tmp/elsewhere.db"}}),
            "database sqlite:/tmp/elsewhere.db is not loaded");
}
