#include "app/about_page.h"

std::vector<std::string> AboutLines;
int AboutLineCount = 1;

void MakeAboutLines() {
  AboutLines.assign(100, "");
  AboutLineCount = 1;
}
