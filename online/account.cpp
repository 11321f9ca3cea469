/*
 * Makes and checks the game's own account for the score server. RandomBase32 maps bytes from the
 * platform's secure random source onto 32 letters. MakeAccount builds a name and a secret from two
 * such draws, and IsGameAccount accepts only pairs of exactly that shape.
 */
#include "online/account.h"

#include <vector>

#include "platform/platform.h"

namespace {
constexpr char kBase32[] = "abcdefghijklmnopqrstuvwxyz234567";

bool AllBase32(const std::string& text, size_t from) {
  for (size_t i = from; i < text.size(); ++i)
    if (!((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= '2' && text[i] <= '7'))) return false;
  return true;
}
}  // namespace

std::string RandomBase32(size_t count) {
  // A byte's low five bits each: 256 is a multiple of 32, so every character is as likely.
  std::vector<unsigned char> bytes(count);
  // With count 0 the random source is not asked, and the result is an empty string.
  if (count > 0 && !plat::SecureRandomBytes(bytes.data(), bytes.size())) return "";
  std::string text;
  for (unsigned char b : bytes) text += kBase32[b & 31];
  return text;
}

bool MakeAccount(std::string& name, std::string& secret) {
  const std::string n = RandomBase32(kAccountNameChars), s = RandomBase32(kAccountSecretChars);
  // RandomBase32 gives an empty string when it fails, so a short length shows a failed draw, and
  // neither output is written.
  if (n.size() != kAccountNameChars || s.size() != kAccountSecretChars) return false;
  name = "p" + n;
  secret = s;
  return true;
}

bool IsGameAccount(const std::string& name, const std::string& secret) {
  return name.size() == 1 + kAccountNameChars && name[0] == 'p' && AllBase32(name, 1) &&
         secret.size() == kAccountSecretChars && AllBase32(secret, 0);
}
