// The platform: every service the framework takes from the machine, as plain
// procedures over integer handles. Only this room includes SDL, OpenAL,
// FreeType, libpng, libvorbis, giflib and libcurl. Handle 0 always means "none"; an operation
// that fails returns 0, an empty text or false and reports nothing; file reads
// and writes return a FileResult that says why.
//
// Coordinates are canvas pixels (the virtual resolution), origin top-left,
// y down; angles are degrees, clockwise on screen. Texts are Latin-1 bytes.
//
// Each service's declarations sit in its own room (platform/<service>/); the
// framework includes this header and gets them all.
#pragma once

#include "platform/audio/audio.h"
#include "platform/files/file_result.h"
#include "platform/files/files.h"
#include "platform/fonts/fonts.h"
#include "platform/input/input.h"
#include "platform/net/http.h"
#include "platform/audio/music_stream.h"
#include "platform/system/system.h"
#include "platform/video/video.h"
