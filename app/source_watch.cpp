#include "app/source_watch.h"

#include <cstdint>
#include <string>
#include <vector>

#include "display/display_setup.h"
#include "display/engine_test.h"
#include "platform/platform.h"
#include "util/debug_log.h"
#include "util/game_identity.h"

bool SourceWatchOn = false;

namespace {
// One asset: the sources it is made from and the tool line that makes it.
struct SourceRule {
  std::vector<std::string> sources;
  std::vector<int64_t> stamps;
  std::vector<std::string> tool;   // the program, then its arguments
  std::string made;                // the first file it writes into Files/
};

bool Read = false;
std::vector<SourceRule> Rules;
uint32_t LastLook = 0;

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// "watch<TAB>source" lines, then "run<TAB>tool<TAB>arg..." closing the rule;
// "@FILES@" in an argument stands for this program's Files/ folder.
void ReadRules() {
  Read = true;
  SourceRule rule;
  const std::string files = FilesFolder();
  plat::ReadLines(files + GameFolder() + "sources.txt", size_t{1} << 20, [&](const std::string& line) {
    std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() == 2 && fields[0] == "watch") {
      rule.sources.push_back(fields[1]);
      rule.stamps.push_back(plat::FileChangeStamp(fields[1]));
    } else if (fields.size() >= 2 && fields[0] == "run") {
      for (size_t i = 1; i < fields.size(); ++i) {
        std::string arg = fields[i];
        if (arg.rfind("@FILES@", 0) == 0) {
          arg = files + arg.substr(7);
          if (rule.made.empty()) rule.made = arg;
        }
        rule.tool.push_back(arg);
      }
      Rules.push_back(rule);
      rule = SourceRule();
    }
  });
}
}  // namespace

void WatchGameSources() { SourceWatchOn = true; }

void CheckGameSources() {
  // Not inside a display set-up (its engine test runs frames of its own).
  if (!SourceWatchOn || DisplayOpen == 0 || EngineTestRunning) return;
  const uint32_t now = plat::Millis();
  if (Read && now - LastLook < 250) return;
  LastLook = now;
  if (!Read) ReadRules();

  bool rebuilt = false;
  for (SourceRule& rule : Rules) {
    bool changed = false;
    for (size_t i = 0; i < rule.sources.size(); ++i) {
      const int64_t stamp = plat::FileChangeStamp(rule.sources[i]);
      if (stamp != rule.stamps[i]) changed = true;
      rule.stamps[i] = stamp;
    }
    if (!changed || rule.tool.size() < 2) continue;
    const std::string& made = rule.made;
    if (plat::RunTool(rule.tool) == 0) {
      DebugLog("\tRebuilt " + made);
      rebuilt = true;
    } else {
      // A source saved half way, or with a fault: the last good file stays.
      DebugLog("\tCould not rebuild " + made);
    }
  }
  if (!rebuilt) return;
  // The display stays open and as it is measured: only its assets are
  // loaded anew, as Apply loads them.
  KeepEngineTestResults = true;
  ReloadDisplayAssets();
  KeepEngineTestResults = false;
  if (GameSourcesReloaded) GameSourcesReloaded();
  DebugLog("\tReloaded Assets");
}
