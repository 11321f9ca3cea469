// The picture of a night: the sky over the backdrop, the moon as the clock,
// the fallers, Pip, the ground and the score and hearts. Draws only; the
// rules are in night_rules.h.
#pragma once

#include <string>

// Canvas position of the field's top-left corner (the field is centred).
int FieldLeft();
int FieldTop();

// The whole field as the state stands, into the open frame.
void DrawNight();

// `text` large in the middle of the frame, over the night (its end).
void DrawNightEnd(const std::string& text);
