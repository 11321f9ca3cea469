// levels FOLDER OUTPUT.png HINTS.txt
// Turns every FOLDER/*.map, in name order, into one cell of the level
// picture, followed by the cell that completes the game, and writes the
// maps' hints into HINTS.txt ("LEVEL COL ROW TEXT" lines, CR LF). Exits 1
// with "file:line: reason" on a bad map and writes nothing then.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/level_map.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: levels FOLDER OUTPUT.png HINTS.txt\n");
    return 2;
  }
  std::vector<fs::path> paths;
  std::error_code failure;
  for (const auto& entry : fs::directory_iterator(argv[1], failure)) {
    if (entry.path().extension() == ".map") paths.push_back(entry.path());
  }
  if (failure || paths.empty()) {
    std::fprintf(stderr, "%s: no level maps (*.map) found\n", argv[1]);
    return 1;
  }
  if (int(paths.size()) > tools::MaxLevels) {
    std::fprintf(stderr, "%s: %zu levels, at most %d fit\n", argv[1], paths.size(), tools::MaxLevels);
    return 1;
  }
  std::sort(paths.begin(), paths.end());
  std::vector<tools::LevelMap> levels;
  for (const fs::path& path : paths) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    tools::LevelMap map;
    std::string error;
    if (!in || !tools::ParseLevelMap(text.str(), path.string(), map, error)) {
      std::fprintf(stderr, "%s\n", in ? error.c_str() : (path.string() + ": cannot read").c_str());
      return 1;
    }
    levels.push_back(map);
  }
  const std::vector<uint8_t> rgba = tools::RenderLevelSheet(levels);
  const int side = tools::LevelSheetCells * tools::LevelCellSize;
  if (!plat::SavePng(argv[2], side, side, rgba.data(), 9)) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  std::ofstream hints(argv[3], std::ios::binary | std::ios::trunc);
  for (const std::string& line : tools::HintLines(levels)) hints << line << "\r\n";
  if (!hints.flush()) {
    std::fprintf(stderr, "%s: cannot write\n", argv[3]);
    return 1;
  }
  return 0;
}
