// What the font loader has done, read back for tests.
#include "platform/fonts/fonts_internal.h"
#include "platform/testing/testing.h"

namespace plat {

int TestFontRasterisations() { return detail::FontRasterisations; }
int TestGlyphsRendered() { return detail::GlyphsRendered; }

}  // namespace plat
