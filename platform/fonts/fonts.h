// Fonts: TrueType files rasterised at pixel sizes, and the built-in font.
#pragma once

#include <string>

namespace plat {

// Font 0 is the built-in font, always there.
int LoadFont(const std::string& path, int pixelSize);
void SetFont(int font);
int GetFont();
int TextWidth(const std::string& text);   // unscaled pixels, current font
int TextHeight(const std::string& text);

}  // namespace plat
