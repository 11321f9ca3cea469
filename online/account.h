// The score server's account, made by the game itself: no password a person
// types is ever stored or sent. Its name and secret are random lowercase
// base32 ([a-z2-7], which the front end's cleaning of the account texts
// leaves alone) and are kept in the score file's account line (OnlineUser,
// OnlinePassword). The names the world table shows are the records' own, so
// two players called Tess on two machines each have an account.
#pragma once

#include <cstddef>
#include <string>

inline constexpr size_t kAccountNameChars = 24;   // after the leading "p": 120 bits
inline constexpr size_t kAccountSecretChars = 32; // 160 bits

// count characters of lowercase base32 from the machine's random source;
// empty when it gives none.
std::string RandomBase32(size_t count);
// A new account name ("p" and 24 characters) and secret (32 characters);
// false when the machine has no random source (nothing changed then).
bool MakeAccount(std::string& name, std::string& secret);
// Whether the pair is one MakeAccount made: anything else in the score file
// (an older program's user and password a person chose) is never sent.
bool IsGameAccount(const std::string& name, const std::string& secret);
