#include "app/about_page.h"

#include "util/game_identity.h"

std::vector<std::string> AboutLines;
int AboutLineCount = 1;

namespace {
void AddAboutLine(const std::string& text) {
  if (AboutLineCount < static_cast<int>(AboutLines.size())) AboutLines[AboutLineCount] = text;
  AboutLineCount += 1;
}
}  // namespace

void MakeAboutLines() {
  AboutLines.assign(100, "");
  AboutLineCount = 1;
  const char* const separator = "-=-=--=-=-=-=-=-=-=-=-";
  // The fonts credited are the ones shipped under the four font names the
  // framework loads (Files/Common/font-licence-*.txt), and everything else
  // is made by us from text by our own tools, so the credits say so. The
  // first line names the hosted game (made by MakeGameTables, before this).
  const std::string byline = GameTitle + ", a game by Orvendal";
  const char* const lines[] = {
      byline.c_str(),
      "Find more at Kelpnest and Orvendal's site",
      "",
      separator,
      "Instructions",
      "",
      "This is a test engine.",
      "As such, it has no rules.",
      "but it's nice to know",
      "that this will shortly be",
      "another new game.",
      separator,
      "",
      "Credits",
      "",
      "Game",
      "Made with Kwirlcode",
      "Using Orvendal's Tumblestar Engine",
      "",
      "Graphics",
      "Font : Routed Gothic by Darren Embry",
      "Font : Routed Gothic Wide by Darren Embry",
      "Font : Roboto Condensed by Google",
      "Font : DotGothic16 by Fontworks",
      "Art and levels drawn in text by Orvendal",
      "",
      "Sound",
      "Title jingle synthesised by Orvendal",
      "",
      "Sound Effects created using",
      "sfx, Orvendal's own synthesiser,",
      "in the tools folder of the game's source",
  };
  for (const char* line : lines) AddAboutLine(line);
}
