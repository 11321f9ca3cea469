// The picture of a night: the sky over the backdrop, the moon and the
// seconds to dawn as the clock, the fallers, Pip, the ground, the lessons
// (teaching.h), the score, the chain and the hearts. Draws only; the
// rules are in night_rules.h.
#pragma once

#include <string>

// The whole field as the state stands, into the open frame.
void DrawNight();

// `text` large, centred across the frame at canvas row cy (the end's title).
void DrawNightEnd(const std::string& text, int cy);
