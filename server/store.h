// Where the score server keeps accounts, sessions and records: a small
// interface with one implementation per database (sqlite_store.h,
// postgres_store.h), so the request handling is the same over both. Every
// call is safe from any thread; a call that answers has committed what it
// wrote. A failure of the database throws StoreError.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace scores_server {

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Account {
  long long id = 0;
  std::string secretHash;   // Argon2id, libsodium's string form
};

struct NewRecord {
  int week = 0;
  std::string replayHash;   // SHA-256 of the replay text, 32 bytes
  std::string gameHash;     // SHA-256 of only what its re-simulation read (CheckResult::game), 32 bytes
  long long account = 0;
  std::string name;
  long long score = 0, level = 0, lives = 0;
  std::string timestamp;
  std::string replay;
};

struct TableRow {
  long long rank = 0, id = 0;
  std::string name;
  long long score = 0, level = 0;
  std::string timestamp;
};

struct TablePage {
  std::vector<TableRow> rows;
  long long total = 0;   // records of the week
};

// What storing a record found.
struct Stored {
  enum Outcome { Added, AlreadyThere, OtherAccount } outcome = Added;
  long long id = 0;
  long long rank = 0;
  long long score = 0, level = 0, lives = 0;   // the record there
};

// A record kept before its game's value was (see FillGameHashes).
struct RecordWithoutGame {
  long long id = 0;
  int week = 0;
  std::string replay;
};

class Store {
 public:
  virtual ~Store() = default;
  // false when the name is taken.
  virtual bool CreateAccount(const std::string& name, const std::string& secretHash, int64_t now) = 0;
  virtual std::optional<Account> FindAccount(const std::string& name) = 0;
  // Keeps a session's token by its hash; drops the expired ones.
  virtual void AddSession(long long account, const std::string& tokenHash, int64_t expires, int64_t now) = 0;
  // The account of an unexpired session.
  virtual std::optional<long long> SessionAccount(const std::string& tokenHash, int64_t now) = 0;
  // The record of that week and replay text already there: its account in `account`.
  virtual std::optional<Stored> FindRecord(int week, const std::string& replayHash, long long account) = 0;
  // Adds the record once: a record of the same week and game (gameHash), or
  // the same replay text, already there (sent before, or at the same moment
  // by another request) is reported instead, never stored twice.
  virtual Stored AddRecord(const NewRecord& record, int64_t now) = 0;
  // Records kept without their game's value (stored before it was kept), a
  // few at a time, and the value set: false when another record of the week
  // already has it (the same game kept twice back then; both stay listed).
  virtual std::vector<RecordWithoutGame> RecordsWithoutGame(long long afterId, int limit) = 0;
  virtual bool SetGameHash(long long id, const std::string& gameHash) = 0;
  // Wrong secrets, counted in the database so that every server process on
  // it shares the allowance: a token bucket per key (an account name, an
  // address) of `burst`, refilled at `perSecond`; now in seconds (any
  // steady clock every process shares: the wall clock).
  virtual bool LoginAllowed(const std::string& key, double burst, double perSecond, double now) = 0;
  virtual void LoginFailed(const std::string& key, double burst, double perSecond, double now) = 0;
  virtual TablePage Table(int week, long long offset, int limit) = 0;
  // The rank of the best record of that name, 0 when it has none.
  virtual long long RankOfName(int week, const std::string& name) = 0;
  virtual std::optional<std::string> Replay(int week, long long id) = 0;
  // Changes whenever a table may have changed: a page read under one value
  // may be served again while it holds. It moves at once with this
  // process's records; with another process's on the same table within a
  // short bound: a millisecond on SQLite (PRAGMA data_version), a second on
  // PostgreSQL.
  virtual uint64_t Generation() = 0;
};

std::unique_ptr<Store> OpenSqliteStore(const std::string& path);
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections);

}  // namespace scores_server
