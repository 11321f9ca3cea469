// The world table's client: sends finished games' records with their
// replays to the score server and fetches its tables, one request at a time
// in the background (platform/net/http.h), stepped once a frame, so no frame
// waits for the network. Only a game whose world table is switched on
// (GameWorldTable) uses it; the server is ScoreServerUrl().
//
// The account is the game's own (online/account.h): made, kept in the score
// file and registered the first time there is something to send.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "online/wire.h"
#include "scores/scores.h"
#include "util/input_script.h"

inline constexpr int kWorldBest = 25;        // the best records the world page lists
inline constexpr int kWorldAround = 7;       // the player's record and the three either side
inline constexpr uint32_t kRetryMs = 30000;  // an unreachable server is tried again this much later
inline constexpr uint32_t kTableFreshMs = 60000;
inline constexpr int kRequestTimeoutMs = 5000;

enum class WorldState { Loading, Offline, Ready };

// ---- whole run
struct WorldTableView {
  WorldState state = WorldState::Loading;
  std::vector<WorldRecord> best;     // best first, at most kWorldBest
  std::vector<WorldRecord> around;   // the player's best record and those around it; empty when none
  std::string aroundName;            // whose records `around` holds
};
extern WorldTableView WorldTable;

// Start-up, with the score file read and the game's folder entered: the
// records a run before left in the outbox go at the first chance.
void StartScoreClient();
// A finished game's record and its replay: kept in the outbox, then sent.
void SendRecordToWorld(const Scores& record, const InputScript& run);
// The world page is showing: its table is fetched when it is older than
// kTableFreshMs (at once the first time, and after a record was sent).
void WantWorldTable();
// Watch: fetches the record's replay; TakeWorldReplay hands it over once.
void WantWorldReplay(const WorldRecord& record);
bool TakeWorldReplay(InputScript& run);
// One step: takes the answer of the request under way, or starts the next.
void StepScoreClient();
// What the player is to be told ("Score Server Offline", "Replay differs",
// "Sent to the World Table: Rank 3"), each once; logged as it happens.
std::vector<std::string> TakeScoreClientNotices();
// Whether records wait to be sent (tests, the closing screen).
size_t RecordsWaiting();
