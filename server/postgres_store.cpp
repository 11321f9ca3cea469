// The tables in PostgreSQL, through libpq: several server processes, on one
// machine or many, share them. Every value goes as a bound parameter; a
// record is added in one transaction whose UNIQUE(week, replay_hash) and
// UNIQUE(week, game_hash) keep it once however many processes take it at the
// same moment.
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <atomic>
#include <memory>
#include <vector>

#include "server/connection_pool.h"
#include "server/store.h"

namespace scores_server {
namespace {
// The constructor runs this as one transaction; the advisory lock taken first is held until
// COMMIT, so processes starting together run the script one after another and later ones find
// every IF NOT EXISTS already met. The ALTER adds game_hash to a records table made before that
// column. records_by_rank and records_by_name serve the table order, the rank count and a name's
// best record; login_limits_by_time serves the pruning of old limits.
constexpr const char* kSchema = R"(
SELECT pg_advisory_xact_lock(2642650);
CREATE TABLE IF NOT EXISTS accounts(
  id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL UNIQUE, secret_hash TEXT NOT NULL, created BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash BYTEA PRIMARY KEY, account BIGINT NOT NULL REFERENCES accounts(id), expires BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS records(
  id BIGSERIAL PRIMARY KEY, week INTEGER NOT NULL, replay_hash BYTEA NOT NULL,
  account BIGINT NOT NULL REFERENCES accounts(id), name TEXT NOT NULL, score BIGINT NOT NULL,
  level BIGINT NOT NULL, lives BIGINT NOT NULL, timestamp TEXT NOT NULL, replay TEXT NOT NULL,
  submitted BIGINT NOT NULL, UNIQUE(week, replay_hash));
ALTER TABLE records ADD COLUMN IF NOT EXISTS game_hash BYTEA;
CREATE UNIQUE INDEX IF NOT EXISTS records_by_game ON records(week, game_hash);
CREATE TABLE IF NOT EXISTS login_limits(
  key TEXT PRIMARY KEY, level DOUBLE PRECISION NOT NULL, updated DOUBLE PRECISION NOT NULL);
CREATE INDEX IF NOT EXISTS login_limits_by_time ON login_limits(updated);
CREATE INDEX IF NOT EXISTS records_by_rank ON records(week, score DESC, id);
CREATE INDEX IF NOT EXISTS records_by_name ON records(week, name, score DESC, id);
)";

// One more than the week's records ahead: a higher score, or the same score and a smaller id, the
// table's own order. For 500 (id 3), 400 (id 1) and 400 (id 7), id 7 ranks 1 + 2 = 3.
constexpr const char* kRankSql =
    "SELECT 1 + COUNT(*) FROM records WHERE week = $1 AND (score > $2 OR (score = $2 AND id < $3))";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A parameter: text, or bytes sent as binary (the hashes), or NULL.
struct Param {
  std::string value;
  // binary sends the bytes in libpq's binary format; null sends a NULL pointer and the value is
  // ignored.
  bool binary = false;
  bool null = false;
};
Param Text(std::string value) { return {std::move(value), false}; }
Param Number(long long value) { return {std::to_string(value), false}; }
Param Real(double value) {
  char text[64];
  // Seventeen significant digits read back as the same double when the query casts the text to
  // float8.
  std::snprintf(text, sizeof text, "%.17g", value);
  return {text, false};
}
Param Bytes(std::string value) { return {std::move(value), true}; }
// Bytes, or NULL for none.
Param BytesOrNull(std::string value) {
  // An empty hash becomes SQL NULL, which the (week, game_hash) unique index lets repeat, so
  // records with no game value never clash on it.
  const bool none = value.empty();
  return {std::move(value), true, none};
}

class Connection {
 public:
  explicit Connection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      const std::string message = PQerrorMessage(conn_);
      PQfinish(conn_);
      conn_ = nullptr;
      throw StoreError("PostgreSQL: cannot connect: " + message);
    }
  }
  ~Connection() {
    if (conn_) PQfinish(conn_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Result Exec(const char* sql, const std::vector<Param>& params = {}) {
    // A connection lost (the database restarted) is made again once.
    if (PQstatus(conn_) != CONNECTION_OK) PQreset(conn_);
    // values point into the strings of params, which stays alive through the call; libpq reads
    // lengths only for binary parameters.
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const Param& p : params) {
      values.push_back(p.null ? nullptr : p.value.data());
      lengths.push_back(static_cast<int>(p.value.size()));
      formats.push_back(p.binary ? 1 : 0);
    }
    // No parameter types are given, so the server infers them; the final 0 asks for text results,
    // which Number and TextOf parse.
    Result result(PQexecParams(conn_, sql, static_cast<int>(params.size()), nullptr, values.data(), lengths.data(),
                               formats.data(), 0),
                  &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      throw StoreError(std::string("PostgreSQL: ") + PQerrorMessage(conn_));
    return result;
  }
  // PQexec, since the schema is several statements in one string and PQexecParams takes only one.
  void ExecScript(const char* sql) {
    Result result(PQexec(conn_, sql), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK && PQresultStatus(result.get()) != PGRES_TUPLES_OK)
      throw StoreError(std::string("PostgreSQL: ") + PQerrorMessage(conn_));
  }
  PGconn* conn() { return conn_; }

 private:
  PGconn* conn_;
};

// Results are text, so a number is parsed with strtoll; a NULL reads as an empty string and gives
// 0.
long long Number(const Result& result, int row, int column) {
  return std::strtoll(PQgetvalue(result.get(), row, column), nullptr, 10);
}
std::string TextOf(const Result& result, int row, int column) {
  return std::string(PQgetvalue(result.get(), row, column),
                     static_cast<size_t>(PQgetlength(result.get(), row, column)));
}

long long Rank(Connection& c, int week, long long score, long long id) {
  const Result r = c.Exec(kRankSql, {Number(week), Number(score), Number(id)});
  return Number(r, 0, 0);
}

struct Transaction {
  Connection& c;
  bool open = true;
  // An exception from any Exec between here and Commit reaches the destructor with open still
  // true, which rolls back the partial work.
  explicit Transaction(Connection& connection) : c(connection) { c.Exec("BEGIN"); }
  void Commit() {
    c.Exec("COMMIT");
    open = false;
  }
  ~Transaction() {
    // Plain PQexec rather than Exec, whose error would throw from a destructor, possibly during
    // another exception's unwinding.
    if (open) PQclear(PQexec(c.conn(), "ROLLBACK"));
  }
};

class PostgresStore final : public Store {
 public:
  PostgresStore(const std::string& url, int connections) {
    // The first connection makes the schema before the rest open; a failure throws out of the
    // constructor.
    auto first = std::make_unique<Connection>(url);
    // Several processes starting at once make the tables once.
    first->ExecScript((std::string("BEGIN;") + kSchema + "COMMIT;").c_str());
    pool_.Add(std::move(first));
    for (int i = 1; i < connections; ++i) pool_.Add(std::make_unique<Connection>(url));
  }

  bool CreateAccount(const std::string& name, const std::string& secretHash, int64_t now) override {
    return pool_.With([&](Connection& c) {
      const Result r = c.Exec(
          "INSERT INTO accounts(name, secret_hash, created) VALUES($1, $2, $3) ON CONFLICT(name) DO NOTHING "
          "RETURNING id",
          {Text(name), Text(secretHash), Number(now)});
      // DO NOTHING returns no row when the name is taken, so a duplicate gives false instead of an
      // error.
      return PQntuples(r.get()) == 1;
    });
  }

  std::optional<Account> FindAccount(const std::string& name) override {
    return pool_.With([&](Connection& c) -> std::optional<Account> {
      const Result r = c.Exec("SELECT id, secret_hash FROM accounts WHERE name = $1", {Text(name)});
      if (PQntuples(r.get()) == 0) return std::nullopt;
      return Account{Number(r, 0, 0), TextOf(r, 0, 1)};
    });
  }

  void AddSession(long long account, const std::string& tokenHash, int64_t expires, int64_t now) override {
    pool_.With([&](Connection& c) {
      // Expired sessions are pruned only here, on each new session; SessionAccount's expires > now
      // refuses the ones still waiting.
      c.Exec("DELETE FROM sessions WHERE expires <= $1", {Number(now)});
      c.Exec("INSERT INTO sessions(token_hash, account, expires) VALUES($1, $2, $3)",
             {Bytes(tokenHash), Number(account), Number(expires)});
    });
  }

  std::optional<long long> SessionAccount(const std::string& tokenHash, int64_t now) override {
    return pool_.With([&](Connection& c) -> std::optional<long long> {
      const Result r =
          c.Exec("SELECT account FROM sessions WHERE token_hash = $1 AND expires > $2", {Bytes(tokenHash), Number(now)});
      if (PQntuples(r.get()) == 0) return std::nullopt;
      return Number(r, 0, 0);
    });
  }

  std::optional<Stored> FindRecord(int week, const std::string& replayHash, long long account) override {
    return pool_.With([&](Connection& c) { return Find(c, week, replayHash, account); });
  }

  Stored AddRecord(const NewRecord& rec, int64_t now) override {
    return pool_.With([&](Connection& c) {
      Transaction transaction(c);
      // ON CONFLICT with no target covers both unique constraints, so a clash on the replay or the
      // game gives no row rather than an error, even when processes insert the same record at
      // once.
      const Result r = c.Exec(
          "INSERT INTO records(week, replay_hash, account, name, score, level, lives, timestamp, replay, submitted, "
          "game_hash) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) ON CONFLICT DO NOTHING RETURNING id",
          {Number(rec.week), Bytes(rec.replayHash), Number(rec.account), Text(rec.name), Number(rec.score),
           Number(rec.level), Number(rec.lives), Text(rec.timestamp), Text(rec.replay), Number(now),
           BytesOrNull(rec.gameHash)});
      Stored stored;
      if (PQntuples(r.get()) == 1) {
        stored.id = Number(r, 0, 0);
        stored.rank = Rank(c, rec.week, rec.score, stored.id);
        stored.score = rec.score, stored.level = rec.level, stored.lives = rec.lives;
      } else {
        // Read committed: the row another process committed first is seen.
        std::optional<Stored> there = FindBy(c, kFindByGame, rec.week, rec.gameHash, rec.account);
        if (!there) there = Find(c, rec.week, rec.replayHash, rec.account);
        if (!there) throw StoreError("PostgreSQL: a record neither added nor there");
        stored = *there;
      }
      transaction.Commit();
      // generation_ counts only records this process added, and only after the commit.
      if (stored.outcome == Stored::Added) ++generation_;
      return stored;
    });
  }

  TablePage Table(int week, long long offset, int limit) override {
    return pool_.With([&](Connection& c) {
      TablePage page;
      const Result r = c.Exec(
          "SELECT id, name, score, level, timestamp FROM records WHERE week = $1 ORDER BY score DESC, id "
          "LIMIT $2 OFFSET $3",
          {Number(week), Number(limit), Number(offset)});
      // The rank is the row's position: with offset 20 the first row is rank 21; id breaks ties,
      // so no two rows share one.
      for (int row = 0; row < PQntuples(r.get()); ++row)
        page.rows.push_back({offset + row + 1, Number(r, row, 0), TextOf(r, row, 1), Number(r, row, 2),
                             Number(r, row, 3), TextOf(r, row, 4)});
      const Result total = c.Exec("SELECT COUNT(*) FROM records WHERE week = $1", {Number(week)});
      page.total = Number(total, 0, 0);
      return page;
    });
  }

  long long RankOfName(int week, const std::string& name) override {
    return pool_.With([&](Connection& c) -> long long {
      // The name's best record (highest score, then lowest id) is ranked; 0 means the name has
      // none this week.
      const Result r = c.Exec(
          "SELECT score, id FROM records WHERE week = $1 AND name = $2 ORDER BY score DESC, id LIMIT 1",
          {Number(week), Text(name)});
      if (PQntuples(r.get()) == 0) return 0;
      return Rank(c, week, Number(r, 0, 0), Number(r, 0, 1));
    });
  }

  bool LoginAllowed(const std::string& key, double burst, double perSecond, double now) override {
    return pool_.With([&](Connection& c) {
      // The level now: the stored one plus the refill since updated, capped at burst; no row means
      // a full bucket. Burst 5, perSecond 0.1 and level 0 updated 30 seconds ago give 3, allowed.
      const Result r = c.Exec(
          "SELECT LEAST($2::float8, level + ($3::float8 - updated) * $4::float8) FROM login_limits WHERE key = $1",
          {Text(key), Real(burst), Real(now), Real(perSecond)});
      return PQntuples(r.get()) == 0 || std::strtod(PQgetvalue(r.get(), 0, 0), nullptr) >= 1;
    });
  }

  void LoginFailed(const std::string& key, double burst, double perSecond, double now) override {
    pool_.With([&](Connection& c) {
      // A first failure stores burst - 1; a later one refills as LoginAllowed does, takes one and
      // sets updated to now, all in one statement.
      c.Exec("INSERT INTO login_limits(key, level, updated) VALUES($1, $2::float8 - 1, $3::float8) "
             "ON CONFLICT(key) DO UPDATE SET "
             "level = LEAST($2::float8, login_limits.level + ($3::float8 - login_limits.updated) * $4::float8) - 1, "
             "updated = $3::float8",
             {Text(key), Real(burst), Real(now), Real(perSecond)});
      // With burst 5 and perSecond 0.1, rows not updated in the last 60 seconds go, and a missing
      // row reads as a full bucket.
      c.Exec("DELETE FROM login_limits WHERE updated < $1::float8", {Real(now - (burst + 1) / perSecond)});
    });
  }

  std::vector<RecordWithoutGame> RecordsWithoutGame(long long afterId, int limit) override {
    return pool_.With([&](Connection& c) {
      std::vector<RecordWithoutGame> records;
      // The caller passes the last id it got as afterId to read the next batch in id order.
      const Result r = c.Exec(
          "SELECT id, week, replay FROM records WHERE game_hash IS NULL AND id > $1 ORDER BY id LIMIT $2",
          {Number(afterId), Number(limit)});
      for (int row = 0; row < PQntuples(r.get()); ++row)
        records.push_back({Number(r, row, 0), static_cast<int>(Number(r, row, 1)), TextOf(r, row, 2)});
      return records;
    });
  }

  bool SetGameHash(long long id, const std::string& gameHash) override {
    return pool_.With([&](Connection& c) {
      // The game there already (kept twice back then, or by another process
      // filling in at the same moment): this record keeps NULL.
      const Result r = c.Exec(
          "UPDATE records SET game_hash = $1 WHERE id = $2 AND game_hash IS NULL AND NOT EXISTS "
          "(SELECT 1 FROM records other WHERE other.week = records.week AND other.game_hash = $1) RETURNING id",
          {Bytes(gameHash), Number(id)});
      // True only when this row was the one set; false when it already had a value, another row of
      // its week holds this one, or no row has this id.
      return PQntuples(r.get()) == 1;
    });
  }

  uint64_t Generation() override {
    // The added-record counter in the bits from 40 up, XORed with the current second: it changes
    // with each record this process adds and with each second. Generation 2 gives (2 << 40) ^
    // time.
    return (generation_.load() << 40) ^ static_cast<uint64_t>(std::time(nullptr));
  }

  std::optional<std::string> Replay(int week, long long id) override {
    return pool_.With([&](Connection& c) -> std::optional<std::string> {
      const Result r = c.Exec("SELECT replay FROM records WHERE week = $1 AND id = $2", {Number(week), Number(id)});
      if (PQntuples(r.get()) == 0) return std::nullopt;
      return TextOf(r, 0, 0);
    });
  }

 private:
  static constexpr const char* kFindByReplay =
      "SELECT id, account, score, level, lives FROM records WHERE week = $1 AND replay_hash = $2";
  static constexpr const char* kFindByGame =
      "SELECT id, account, score, level, lives FROM records WHERE week = $1 AND game_hash = $2";

  static std::optional<Stored> Find(Connection& c, int week, const std::string& replayHash, long long account) {
    return FindBy(c, kFindByReplay, week, replayHash, account);
  }
  static std::optional<Stored> FindBy(Connection& c, const char* sql, int week, const std::string& hash,
                                      long long account) {
    // An empty hash finds nothing and runs no query.
    if (hash.empty()) return std::nullopt;
    const Result r = c.Exec(sql, {Number(week), Bytes(hash)});
    if (PQntuples(r.get()) == 0) return std::nullopt;
    Stored stored;
    stored.id = Number(r, 0, 0);
    // The submitter's own row is AlreadyThere; a row under any other account, OtherAccount.
    stored.outcome = Number(r, 0, 1) == account ? Stored::AlreadyThere : Stored::OtherAccount;
    stored.score = Number(r, 0, 2);
    stored.level = Number(r, 0, 3);
    stored.lives = Number(r, 0, 4);
    stored.rank = Rank(c, week, stored.score, stored.id);
    return stored;
  }

  ConnectionPool<Connection> pool_;
  std::atomic<uint64_t> generation_{0};
};
}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections) {
  return std::make_unique<PostgresStore>(url, connections);
}

}  // namespace scores_server
