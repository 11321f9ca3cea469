// What the night teaches a new player, on screen while it plays: the keys
// by the names they are bound to now, then one rule at a time, each over
// a few seconds of the sky's empty middle, the way a week's first levels
// teach its rules (week 264 writes its hints into the level maps).
//
// A NEW WEEK: write its own lessons in teaching.cpp; name keys as {left},
// {right} and {dash}, so a player who rebound them reads their own keys.
#pragma once

#include <string>
#include <vector>

// The text with {left}, {right} and {dash} replaced by the names of player
// 1's keys for those actions; an unbound action reads "(unbound)".
std::string WithKeyNames(const std::string& text);
// The lines of the lesson due at that frame of the night, keys named as
// bound; empty before and after the lessons.
std::vector<std::string> LessonLines(int nightFrame);
// The lesson due at this frame of the night (NightFrame), fading in and out;
// nothing once the lessons or the night are over.
void DrawTeaching();
