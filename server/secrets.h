// Account secrets and session tokens: secrets kept only as Argon2id hashes
// (libsodium, its interactive limits), tokens random and kept only as their
// SHA-256.
#pragma once

#include <string>

namespace scores_server {

// Starts libsodium; false when it cannot.
bool StartSecrets();
// libsodium's Argon2id string for the secret; "" when out of memory.
std::string HashSecret(const std::string& secret);
bool SecretMatches(const std::string& secret, const std::string& hash);
// A new session token: 32 random bytes as 64 hex digits.
std::string NewToken();
// SHA-256 of the bytes (32 bytes).
std::string Sha256(const std::string& bytes);

}  // namespace scores_server
