// The tables in one SQLite file. WAL journal, so table fetches read while a
// record is written; synchronous=FULL, so a record that was answered 201 is
// on the disk before the answer goes (a power cut after it loses nothing).
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "server/connection_pool.h"
#include "server/store.h"

namespace scores_server {
namespace {
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, secret_hash TEXT NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash BLOB PRIMARY KEY, account INTEGER NOT NULL REFERENCES accounts(id), expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS records(
  id INTEGER PRIMARY KEY AUTOINCREMENT, week INTEGER NOT NULL, replay_hash BLOB NOT NULL,
  account INTEGER NOT NULL REFERENCES accounts(id), name TEXT NOT NULL, score INTEGER NOT NULL,
  level INTEGER NOT NULL, lives INTEGER NOT NULL, timestamp TEXT NOT NULL, replay TEXT NOT NULL,
  submitted INTEGER NOT NULL, game_hash BLOB, UNIQUE(week, replay_hash));
CREATE TABLE IF NOT EXISTS login_limits(key TEXT PRIMARY KEY, level REAL NOT NULL, updated REAL NOT NULL);
CREATE INDEX IF NOT EXISTS login_limits_by_time ON login_limits(updated);
CREATE INDEX IF NOT EXISTS records_by_rank ON records(week, score DESC, id);
CREATE INDEX IF NOT EXISTS records_by_name ON records(week, name, score DESC, id);
)";

// One record per game: game_hash, added to files made before it was kept
// (left NULL there until the server fills it in, FillGameHashes).
constexpr const char* kGameIndex = "CREATE UNIQUE INDEX IF NOT EXISTS records_by_game ON records(week, game_hash)";

// Rank: 1 + the records ahead (a higher score, or the same score sent earlier).
constexpr const char* kRankSql =
    "SELECT 1 + COUNT(*) FROM records WHERE week = ?1 AND (score > ?2 OR (score = ?2 AND id < ?3))";

// One SQLite handle with its cached prepared statements. It is opened without SQLite's own mutex,
// so only one thread may use it at a time, as the pool hands it out.
class Connection {
 public:
  explicit Connection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
      Fail("cannot open the database");
    // Waits up to 10 s for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 10000);
    // Journal mode and foreign keys are per-connection settings, so every connection opened runs
    // this.
    Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
  }
  ~Connection() {
    // Statements must be finalized before the close, or sqlite3_close refuses to release the
    // handle.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      // SQLite may leave message null. The message is freed before the throw.
      const std::string text = message ? message : "?";
      sqlite3_free(message);
      throw StoreError("SQLite: " + text);
    }
  }

  // A prepared statement of this connection, reset and ready for its values.
  sqlite3_stmt* Prepare(const char* sql) {
    // Keyed by the SQL pointer, not its text. Callers pass string literals, which live as long as
    // the program, so each literal gets one compiled statement.
    auto& statement = statements_[sql];
    // Prepared once per connection. SQLITE_PREPARE_PERSISTENT marks it as long-lived.
    if (!statement && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
      Fail("cannot prepare a statement");
    // A cached statement may still hold old values or a half-read result from its last use.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Recorded so ResetUsed can reset it when the call ends. A statement used twice is listed
    // twice, and resetting it twice does no harm.
    used_.push_back(statement);
    return statement;
  }
  // A statement left on a row holds its read snapshot open (and the WAL
  // from being checkpointed): every call ends by resetting what it used.
  void ResetUsed() {
    for (sqlite3_stmt* statement : used_) sqlite3_reset(statement);
    used_.clear();
  }
  // Steps: true for a row, false when done.
  bool Step(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // Any other result, including SQLITE_BUSY after the timeout, throws StoreError.
    Fail("a statement failed");
    return false;
  }
  sqlite3* db() { return db_; }
  [[noreturn]] void Fail(const std::string& what) { throw StoreError("SQLite: " + what + ": " + sqlite3_errmsg(db_)); }

 private:
  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;
  std::vector<sqlite3_stmt*> used_;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away right after binding.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
void BindBlob(sqlite3_stmt* statement, int index, const std::string& bytes) {
  sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // The length comes from sqlite3_column_bytes, so text with inner NULs survives. A NULL column
  // gives "".
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Rolls back a transaction left by a throw.
struct Transaction {
  Connection& connection;
  bool open = true;
  // IMMEDIATE takes the write lock at BEGIN, so the insert and any lookup after a refused insert
  // run while other writers wait.
  explicit Transaction(Connection& c) : connection(c) { connection.Exec("BEGIN IMMEDIATE"); }
  void Commit() {
    connection.Exec("COMMIT");
    open = false;
  }
  ~Transaction() {
    // Errors are ignored because this destructor may run during a throw and must not throw again.
    if (open) sqlite3_exec(connection.db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
};

// Example: scores 900 (id 5), 800 (id 2) and 800 (id 7). Record 7 gets 1 + 1 higher score + 1
// earlier tie = rank 3.
long long Rank(Connection& c, int week, long long score, long long id) {
  sqlite3_stmt* s = c.Prepare(kRankSql);
  sqlite3_bind_int(s, 1, week);
  sqlite3_bind_int64(s, 2, score);
  sqlite3_bind_int64(s, 3, id);
  c.Step(s);
  const long long rank = sqlite3_column_int64(s, 0);
  // Reset at once, so the count's read does not stay open until the call ends.
  sqlite3_reset(s);
  return rank;
}

class SqliteStore final : public Store {
 public:
  // The first connection creates the schema and adds the game column before the other seven are
  // opened.
  explicit SqliteStore(const std::string& path) {
    auto first = std::make_unique<Connection>(path);
    first->Exec(kSchema);
    AddGameColumn(*first);
    pool_.Add(std::move(first));
    // Eight pooled connections in all.
    for (int i = 1; i < 8; ++i) pool_.Add(std::make_unique<Connection>(path));
    // The watcher stays out of the pool, so asking data_version never waits for a free connection,
    // and it never writes.
    watcher_ = std::make_unique<Connection>(path);
  }

  // Every call takes a connection of the pool for its duration.
  template <typename Work>
  auto Run(Work&& work) {
    // Reset's destructor runs whether work returns or throws, after the result has been copied out
    // of the columns, so no statement is left on a row.
    return pool_.With([&](Connection& c) {
      struct Reset {
        Connection& c;
        ~Reset() { c.ResetUsed(); }
      } reset{c};
      return work(c);
    });
  }

  bool CreateAccount(const std::string& name, const std::string& secretHash, int64_t now) override {
    return Run([&](Connection& c) {
      sqlite3_stmt* s = c.Prepare(
          "INSERT INTO accounts(name, secret_hash, created) VALUES(?1, ?2, ?3) ON CONFLICT(name) DO NOTHING");
      BindText(s, 1, name);
      BindText(s, 2, secretHash);
      sqlite3_bind_int64(s, 3, now);
      c.Step(s);
      // The change count is 0 when the name existed, because ON CONFLICT DO NOTHING turns the
      // duplicate into no row rather than an error.
      return sqlite3_changes(c.db()) == 1;
    });
  }

  std::optional<Account> FindAccount(const std::string& name) override {
    return Run([&](Connection& c) -> std::optional<Account> {
      sqlite3_stmt* s = c.Prepare("SELECT id, secret_hash FROM accounts WHERE name = ?1");
      BindText(s, 1, name);
      if (!c.Step(s)) return std::nullopt;
      return Account{sqlite3_column_int64(s, 0), ColumnText(s, 1)};
    });
  }

  void AddSession(long long account, const std::string& tokenHash, int64_t expires, int64_t now) override {
    Run([&](Connection& c) {
      // Expired sessions are swept each time one is added, using the same cut as SessionAccount: a
      // session is valid while expires > now.
      sqlite3_stmt* s = c.Prepare("DELETE FROM sessions WHERE expires <= ?1");
      sqlite3_bind_int64(s, 1, now);
      c.Step(s);
      s = c.Prepare("INSERT INTO sessions(token_hash, account, expires) VALUES(?1, ?2, ?3)");
      BindBlob(s, 1, tokenHash);
      sqlite3_bind_int64(s, 2, account);
      sqlite3_bind_int64(s, 3, expires);
      c.Step(s);
    });
  }

  std::optional<long long> SessionAccount(const std::string& tokenHash, int64_t now) override {
    return Run([&](Connection& c) -> std::optional<long long> {
      sqlite3_stmt* s = c.Prepare("SELECT account FROM sessions WHERE token_hash = ?1 AND expires > ?2");
      BindBlob(s, 1, tokenHash);
      sqlite3_bind_int64(s, 2, now);
      if (!c.Step(s)) return std::nullopt;
      return sqlite3_column_int64(s, 0);
    });
  }

  std::optional<Stored> FindRecord(int week, const std::string& replayHash, long long account) override {
    return Run([&](Connection& c) { return Find(c, week, replayHash, account); });
  }

  Stored AddRecord(const NewRecord& r, int64_t now) override {
    return Run([&](Connection& c) {
      Transaction transaction(c);
      // A conflict target is not named, so DO NOTHING covers every uniqueness rule. That includes
      // the same replay text in a week and the same game hash in a week via records_by_game.
      sqlite3_stmt* s = c.Prepare(
          "INSERT INTO records(week, replay_hash, account, name, score, level, lives, timestamp, replay, submitted, "
          "game_hash) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) ON CONFLICT DO NOTHING");
      sqlite3_bind_int(s, 1, r.week);
      BindBlob(s, 2, r.replayHash);
      sqlite3_bind_int64(s, 3, r.account);
      BindText(s, 4, r.name);
      sqlite3_bind_int64(s, 5, r.score);
      sqlite3_bind_int64(s, 6, r.level);
      sqlite3_bind_int64(s, 7, r.lives);
      BindText(s, 8, r.timestamp);
      BindText(s, 9, r.replay);
      sqlite3_bind_int64(s, 10, now);
      // A missing game hash is stored as NULL, which a unique index lets many rows share.
      if (r.gameHash.empty()) sqlite3_bind_null(s, 11);
      else BindBlob(s, 11, r.gameHash);
      c.Step(s);
      Stored stored;
      if (sqlite3_changes(c.db()) == 1) {
        stored.id = sqlite3_last_insert_rowid(c.db());
        // Ranked before the commit, inside the same write transaction as the insert.
        stored.rank = Rank(c, r.week, r.score, stored.id);
        stored.score = r.score, stored.level = r.level, stored.lives = r.lives;
      } else {
        // A refused insert is matched by game first, so the same game under other comments yields
        // the earlier record. FindBy returns nothing for an empty hash.
        std::optional<Stored> there = FindBy(c, kFindByGame, r.week, r.gameHash, r.account);
        if (!there) there = Find(c, r.week, r.replayHash, r.account);
        // Neither lookup found the conflicting row, which is treated as a store failure.
        if (!there) c.Fail("a record refused as already there is not");
        stored = *there;
      }
      transaction.Commit();
      // Counted only after the commit, so this process's Generation moves once the row is
      // readable.
      if (stored.outcome == Stored::Added) own_.fetch_add(1, std::memory_order_acq_rel);
      return stored;
    });
  }

  TablePage Table(int week, long long offset, int limit) override {
    return Run([&](Connection& c) {
      TablePage page;
      sqlite3_stmt* s = c.Prepare(
          "SELECT id, name, score, level, timestamp FROM records WHERE week = ?1 "
          "ORDER BY score DESC, id LIMIT ?2 OFFSET ?3");
      sqlite3_bind_int(s, 1, week);
      sqlite3_bind_int(s, 2, limit);
      sqlite3_bind_int64(s, 3, offset);
      // Ranks are counted on from the offset: offset 25 gives ranks 26, 27 and so on. Equal scores
      // stay in id order, as Rank counts them.
      for (long long rank = offset + 1; c.Step(s); ++rank)
        page.rows.push_back({rank, sqlite3_column_int64(s, 0), ColumnText(s, 1), sqlite3_column_int64(s, 2),
                             sqlite3_column_int64(s, 3), ColumnText(s, 4)});
      // total is the week's whole count, for paging.
      s = c.Prepare("SELECT COUNT(*) FROM records WHERE week = ?1");
      sqlite3_bind_int(s, 1, week);
      c.Step(s);
      page.total = sqlite3_column_int64(s, 0);
      return page;
    });
  }

  long long RankOfName(int week, const std::string& name) override {
    return Run([&](Connection& c) -> long long {
      // Finds the name's best record: the highest score, then the earliest id.
      sqlite3_stmt* s = c.Prepare(
          "SELECT score, id FROM records WHERE week = ?1 AND name = ?2 ORDER BY score DESC, id LIMIT 1");
      sqlite3_bind_int(s, 1, week);
      BindText(s, 2, name);
      // 0 means no record of that name, since real ranks start at 1.
      if (!c.Step(s)) return 0;
      const long long score = sqlite3_column_int64(s, 0), id = sqlite3_column_int64(s, 1);
      return Rank(c, week, score, id);
    });
  }

  // This process's records move it at once. Another server's commits to
  // the same file move the watcher's data_version (it never writes itself),
  // which is asked at most once a millisecond: a PRAGMA per fetch took a
  // fifth of the fetches' CPU (its file locks, an fstat), so a page may be
  // that long behind another process's record, never behind this one's.
  uint64_t Generation() override {
    const int64_t now = MicrosNow();
    // checkedAt_ starts at INT64_MIN / 2, so the first call always asks without the subtraction
    // overflowing. The steady clock keeps the interval free of wall-clock jumps.
    if (now - checkedAt_.load(std::memory_order_acquire) >= kRecheckMicros) {
      // With try_to_lock, a thread that finds the watcher busy returns the last values instead of
      // waiting.
      std::unique_lock lock(watcherMutex_, std::try_to_lock);
      if (lock.owns_lock()) {
        sqlite3_stmt* s = watcher_->Prepare("PRAGMA data_version");
        // If no row comes back, the version is 0.
        const uint64_t version = watcher_->Step(s) ? static_cast<uint64_t>(sqlite3_column_int64(s, 0)) : 0;
        watcher_->ResetUsed();
        version_.store(version, std::memory_order_release);
        // The time before the question: every commit up to then is counted.
        checkedAt_.store(now, std::memory_order_release);
      }
    }
    // own_ is shifted into the high 32 bits and XORed with the watcher's data_version.
    return (own_.load(std::memory_order_acquire) << 32) ^ version_.load(std::memory_order_acquire);
  }

  bool LoginAllowed(const std::string& key, double burst, double perSecond, double now) override {
    return Run([&](Connection& c) {
      // Token bucket: the stored level is refilled by elapsed seconds times perSecond and capped
      // at burst. With burst 10, rate 0.1 and level 0 at t=100, the level is 0.5 at t=105
      // (refused) and 1 at t=110 (allowed).
      sqlite3_stmt* s = c.Prepare("SELECT MIN(?2, level + (?3 - updated) * ?4) FROM login_limits WHERE key = ?1");
      BindText(s, 1, key);
      sqlite3_bind_double(s, 2, burst);
      sqlite3_bind_double(s, 3, now);
      sqlite3_bind_double(s, 4, perSecond);
      // No row means a full bucket, so the request is allowed.
      return !c.Step(s) || sqlite3_column_double(s, 0) >= 1;
    });
  }

  void LoginFailed(const std::string& key, double burst, double perSecond, double now) override {
    Run([&](Connection& c) {
      sqlite3_stmt* s = c.Prepare(
          "INSERT INTO login_limits(key, level, updated) VALUES(?1, ?2 - 1, ?3) ON CONFLICT(key) DO UPDATE SET "
          "level = MIN(?2, level + (?3 - updated) * ?4) - 1, updated = ?3");
      BindText(s, 1, key);
      sqlite3_bind_double(s, 2, burst);
      sqlite3_bind_double(s, 3, now);
      sqlite3_bind_double(s, 4, perSecond);
      c.Step(s);
      // Buckets refilled long since are forgotten.
      s = c.Prepare("DELETE FROM login_limits WHERE updated < ?1");
      // A bucket untouched for (burst + 1) / perSecond has refilled from -1 up to burst, the same
      // as having no row. For burst 10 at 0.1 per second that is 110 s.
      sqlite3_bind_double(s, 1, now - (burst + 1) / perSecond);
      c.Step(s);
    });
  }

  std::vector<RecordWithoutGame> RecordsWithoutGame(long long afterId, int limit) override {
    return Run([&](Connection& c) {
      std::vector<RecordWithoutGame> records;
      sqlite3_stmt* s =
          c.Prepare("SELECT id, week, replay FROM records WHERE game_hash IS NULL AND id > ?1 ORDER BY id LIMIT ?2");
      sqlite3_bind_int64(s, 1, afterId);
      sqlite3_bind_int(s, 2, limit);
      while (c.Step(s))
        records.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int(s, 1), ColumnText(s, 2)});
      return records;
    });
  }

  bool SetGameHash(long long id, const std::string& gameHash) override {
    return Run([&](Connection& c) {
      // Only a row that is still NULL is set. OR IGNORE turns a clash with records_by_game into no
      // change, so the result is false.
      sqlite3_stmt* s = c.Prepare("UPDATE OR IGNORE records SET game_hash = ?1 WHERE id = ?2 AND game_hash IS NULL");
      BindBlob(s, 1, gameHash);
      sqlite3_bind_int64(s, 2, id);
      c.Step(s);
      return sqlite3_changes(c.db()) == 1;
    });
  }

  std::optional<std::string> Replay(int week, long long id) override {
    return Run([&](Connection& c) -> std::optional<std::string> {
      // Both week and id must match, so an id from another week is not found.
      sqlite3_stmt* s = c.Prepare("SELECT replay FROM records WHERE week = ?1 AND id = ?2");
      sqlite3_bind_int(s, 1, week);
      sqlite3_bind_int64(s, 2, id);
      if (!c.Step(s)) return std::nullopt;
      return ColumnText(s, 0);
    });
  }

 private:
  static constexpr const char* kFindByReplay =
      "SELECT id, account, score, level, lives FROM records WHERE week = ?1 AND replay_hash = ?2";
  static constexpr const char* kFindByGame =
      "SELECT id, account, score, level, lives FROM records WHERE week = ?1 AND game_hash = ?2";

  static std::optional<Stored> Find(Connection& c, int week, const std::string& replayHash, long long account) {
    return FindBy(c, kFindByReplay, week, replayHash, account);
  }
  static std::optional<Stored> FindBy(Connection& c, const char* sql, int week, const std::string& hash,
                                      long long account) {
    // An empty hash matches nothing, so a record without a game hash is never found by game.
    if (hash.empty()) return std::nullopt;
    sqlite3_stmt* s = c.Prepare(sql);
    sqlite3_bind_int(s, 1, week);
    BindBlob(s, 2, hash);
    if (!c.Step(s)) return std::nullopt;
    Stored stored;
    stored.id = sqlite3_column_int64(s, 0);
    // The row's owning account decides between AlreadyThere and OtherAccount.
    stored.outcome = sqlite3_column_int64(s, 1) == account ? Stored::AlreadyThere : Stored::OtherAccount;
    stored.score = sqlite3_column_int64(s, 2);
    stored.level = sqlite3_column_int64(s, 3);
    stored.lives = sqlite3_column_int64(s, 4);
    // Reset before Rank prepares its own statement, so this statement is not left on a row.
    sqlite3_reset(s);
    stored.rank = Rank(c, week, stored.score, stored.id);
    return stored;
  }

  // A file made before records kept their game's value gets the column
  // (NULL in its old records) and the index that keeps one record a game.
  static void AddGameColumn(Connection& c) {
    bool has = false;
    sqlite3_stmt* s = c.Prepare("SELECT 1 FROM pragma_table_info('records') WHERE name = 'game_hash'");
    has = c.Step(s);
    // Reset before the ALTER, so no statement of this connection is still reading.
    c.ResetUsed();
    if (!has) c.Exec("ALTER TABLE records ADD COLUMN game_hash BLOB");
    // Run in either case; IF NOT EXISTS makes it a no-op on later starts.
    c.Exec(kGameIndex);
  }

  ConnectionPool<Connection> pool_;
  static constexpr int64_t kRecheckMicros = 1000;
  static int64_t MicrosNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::atomic<uint64_t> own_{0};       // records this process added
  std::atomic<uint64_t> version_{0};   // the watcher's data_version when last asked
  std::atomic<int64_t> checkedAt_{INT64_MIN / 2};
  std::mutex watcherMutex_;
  std::unique_ptr<Connection> watcher_;   // only asks data_version
};
}  // namespace

// Opening, schema setup and migration all happen in the constructor, and a SQLite failure there
// throws StoreError.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace scores_server
