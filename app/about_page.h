// The About page's text, made at start-up.
#pragma once

#include <string>
#include <vector>

// ---- whole run
extern std::vector<std::string> AboutLines;   // 100 texts; the page draws positions 1 .. AboutLineCount
extern int AboutLineCount;                    // starts at 1, one past the last line added

// Makes AboutLines and fills it: instructions and credits, ending with the
// count at 33.
void MakeAboutLines();
