/*
 * Turns text level maps into the RGBA level picture and the hints lines the game reads.
 * ParseLevelMap checks a map's text and gathers its 256 tile characters and its hints into a
 * LevelMap. RenderLevelSheet then turns each character into a pixel through ColourOfMapChar, which
 * goes from character to tile kind (TileOfMapChar) and then to a code in TileColourCodes. It
 * writes level i into cell i of a sheet 20 cells wide, then a completion cell. HintLines numbers
 * each level's hints from 1 in the order the levels are given.
 */
#include "tools/level_map.h"

#include <sstream>

#include "tile_kinds.h"

namespace tools {

namespace {

// The game reads each channel divided by 20; the middle of each band keeps
// a colour far from its neighbours' bands.
constexpr uint8_t Band(int k) { return k == 12 ? 248 : uint8_t(20 * k + 10); }

// Each channel goes through Band; for example, code 3 becomes 70, which divides by 20 back to 3.
// Alpha is 255, so coded tiles are opaque, unlike empty cells.
MapColour Coded(const TileColourCode& code) { return MapColour{Band(code.r), Band(code.g), Band(code.b), 255}; }

std::string Located(const std::string& name, int line, const std::string& reason) {
  return name + ":" + std::to_string(line) + ": " + reason;
}

}  // namespace

int TileOfMapChar(char c) {
  switch (c) {
    case '^': return tile::Fire;
    case '!': return tile::Spikes;
    case 'V': return tile::SwingUpDown;
    case 'H': return tile::SwingSideways;
    case 'v': return tile::FastSwingUpDown;
    case 'h': return tile::FastSwingSideways;
    case '=': return tile::GirderLedge;
    case 'g': return tile::GrassLedge;
    case 'X': return tile::Block;
    case '~': return tile::Crumbling;
    case 'E': return tile::Exit;
    case '*': return tile::Gem;
    default: return tile::Empty;   // '.', the start 'S', and characters outside the legend
  }
}

// '.' is all zeros. 'S' needs its own code because TileOfMapChar maps it to empty. Any other
// character takes the first TileColourCodes entry of its kind. An unknown character is looked up
// as the empty kind, so it is refused only when the table lists no code for that kind.
bool ColourOfMapChar(char c, MapColour& colour) {
  if (c == '.') {
    colour = MapColour{};
    return true;
  }
  if (c == 'S') {
    colour = Coded(StartColourCode);
    return true;
  }
  const int kind = TileOfMapChar(c);
  for (const TileColourCode& code : TileColourCodes)
    if (code.tile == kind) {
      colour = Coded(code);
      return true;
    }
  return false;
}

// Bands 0, 5 and 12 give 10, 110 and 248.
MapColour CompletionColour() { return MapColour{Band(0), Band(5), Band(12), 255}; }

bool ParseLevelMap(const std::string& text, const std::string& name, LevelMap& map, std::string& error) {
  // Lines are counted from 1, comments and hints included, so an error names the real line of the
  // file. A failure leaves the map partly filled.
  map = LevelMap{name, "", {}};
  std::istringstream in(text);
  std::string line;
  int number = 0, rows = 0, starts = 0, exits = 0;
  while (std::getline(in, line)) {
    ++number;
    // Drops the '\r' of CRLF files so each row still measures 16.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    if (line.rfind("hint ", 0) == 0) {
      std::istringstream words(line.substr(5));
      LevelHint hint;
      if (!(words >> hint.col >> hint.row) || hint.col < 0 || hint.col >= MapSize || hint.row < 0 ||
          hint.row >= VisibleRows) {
        error = Located(name, number, "a hint needs a column 0-15 and a visible row 0-13");
        return false;
      }
      // The rest of the line after the row number, leading spaces skipped, is the text; a hint
      // with nothing after the numbers is refused.
      std::getline(words >> std::ws, hint.text);
      if (hint.text.empty()) {
        error = Located(name, number, "a hint needs a text");
        return false;
      }
      map.hints.push_back(hint);
      continue;
    }
    // Rows are counted before their width is checked, so a 17th row is reported as too many rows.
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
  // Start and exit counts are checked only after the whole map has been read.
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

std::vector<std::string> HintLines(const std::vector<LevelMap>& levels) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < levels.size(); ++i)
    for (const LevelHint& hint : levels[i].hints)
      lines.push_back(std::to_string(i + 1) + " " + std::to_string(hint.col) + " " + std::to_string(hint.row) + " " +
                      hint.text);
  return lines;
}

// 20 cells of 16 pixels make 320 x 320. For example, cell 21 starts at pixel (16, 16).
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
        // Every character already passed ParseLevelMap, so the lookup's result is not checked.
        ColourOfMapChar(levels[i].tiles[size_t(y * MapSize + x)], c);
        put(int(i), x, y, c);
      }
    }
  }
  // Only the top-left pixel of the completion cell is set; the rest stays transparent.
  put(int(levels.size()), 0, 0, CompletionColour());
  return rgba;
}

}  // namespace tools
