// The reversible scrambling that protects each line of the score file: two
// checksummed rotations, each XORed with a key, written as hexadecimal.
#pragma once

#include <string>

// ---- whole run
extern std::string DefaultScrambleKey;   // built by DeriveScrambleKey; used for an empty key

// Builds DefaultScrambleKey from the game's constants; the key is never
// stored whole in the program.
void DeriveScrambleKey();

// Sum of code x 3 x position (1-based) over the text, modulo 4096.
int ScoreChecksum(const std::string& text);
// Upper-case hexadecimal, 2 x (|text| + 12) digits. Only the low 8 bits of
// each character survive. An empty key means DefaultScrambleKey.
std::string Scramble(const std::string& text, const std::string& key);
// The text Scramble was given, or "XXX" when the digits do not verify
// (damaged, edited, lower-case digits, wrong key, too short).
std::string Unscramble(const std::string& digits, const std::string& key);
