#include "tools/level_map.h"

#include <sstream>

namespace tools {

namespace {

// The game reads each channel divided by 20; the middle of each band keeps
// a colour far from its neighbours' bands.
constexpr uint8_t Band(int k) { return k == 12 ? 248 : uint8_t(20 * k + 10); }

MapColour Coded(int r, int g, int b) { return MapColour{Band(r), Band(g), Band(b), 255}; }

std::string Located(const std::string& name, int line, const std::string& reason) {
  return name + ":" + std::to_string(line) + ": " + reason;
}

}  // namespace

bool ColourOfMapChar(char c, MapColour& colour) {
  switch (c) {
    case '.': colour = MapColour{}; return true;    // empty
    case '^': colour = Coded(12, 0, 0); return true; // fire, tile 41
    case '!': colour = Coded(9, 0, 0); return true;  // spikes, tile 61
    case 'V': colour = Coded(7, 0, 0); return true;  // swinging up and down, tile 30
    case 'H': colour = Coded(5, 0, 0); return true;  // swinging side to side, tile 31
    case 'v': colour = Coded(4, 0, 0); return true;  // fast up and down, tile 32
    case 'h': colour = Coded(3, 0, 0); return true;  // fast side to side, tile 33
    case '=': colour = Coded(12, 12, 0); return true; // girder ledge, tile 24
    case 'g': colour = Coded(9, 9, 0); return true;  // grass ledge, tile 22
    case 'X': colour = Coded(8, 8, 0); return true;  // block, tile 29
    case '~': colour = Coded(7, 7, 0); return true;  // crumbling ledge, tile 81
    case 'S': colour = Coded(0, 12, 0); return true; // the player's start
    case 'E': colour = Coded(0, 11, 0); return true; // exit, tile 27
    case '*': colour = Coded(0, 9, 0); return true;  // gem, tile 26
    default: return false;
  }
}

MapColour CompletionColour() { return MapColour{Band(0), Band(5), Band(12), 255}; }

bool ParseLevelMap(const std::string& text, const std::string& name, LevelMap& map, std::string& error) {
  map = LevelMap{name, ""};
  std::istringstream in(text);
  std::string line;
  int number = 0, rows = 0, starts = 0, exits = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    if (++rows > MapSize) {
      error = Located(name, number, "more than 16 rows");
      return false;
    }
    if (int(line.size()) != MapSize) {
      error = Located(name, number, "row has " + std::to_string(line.size()) + " characters, not 16");
      return false;
    }
    for (size_t x = 0; x < line.size(); ++x) {
      MapColour unused;
      if (!ColourOfMapChar(line[x], unused)) {
        error = Located(name, number, "unknown tile '" + std::string(1, line[x]) + "' in column " +
                                          std::to_string(x + 1));
        return false;
      }
      starts += line[x] == 'S';
      exits += line[x] == 'E';
    }
    map.tiles += line;
  }
  if (rows != MapSize) {
    error = name + ": has " + std::to_string(rows) + " rows, not 16";
    return false;
  }
  if (starts != 1 || exits < 1) {
    error = name + ": needs one start 'S' and an exit 'E' (has " + std::to_string(starts) + " and " +
            std::to_string(exits) + ")";
    return false;
  }
  return true;
}

std::vector<uint8_t> RenderLevelSheet(const std::vector<LevelMap>& levels) {
  const int width = LevelSheetCells * LevelCellSize;
  std::vector<uint8_t> rgba(size_t(width) * width * 4, 0);
  auto put = [&](int cell, int x, int y, MapColour c) {
    const int px = LevelCellSize * (cell % LevelSheetCells) + x;
    const int py = LevelCellSize * (cell / LevelSheetCells) + y;
    uint8_t* p = &rgba[(size_t(py) * width + px) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  };
  for (size_t i = 0; i < levels.size(); ++i) {
    for (int y = 0; y < MapSize; ++y) {
      for (int x = 0; x < MapSize; ++x) {
        MapColour c;
        ColourOfMapChar(levels[i].tiles[size_t(y * MapSize + x)], c);
        put(int(i), x, y, c);
      }
    }
  }
  put(int(levels.size()), 0, 0, CompletionColour());
  return rgba;
}

}  // namespace tools
