/*
 * Thin wrappers over libsodium: Argon2id hashing and checking of secrets, random hex session
 * tokens, and raw SHA-256 digests.
 */
#include "server/secrets.h"

#include <sodium.h>

namespace scores_server {

bool StartSecrets() { return sodium_init() >= 0; }

std::string HashSecret(const std::string& secret) {
  char hash[crypto_pwhash_STRBYTES];
  // A nonzero result means the hash could not be made; the empty string tells the caller.
  if (crypto_pwhash_str_alg(hash, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    return "";
  return hash;
}

bool SecretMatches(const std::string& secret, const std::string& hash) {
  return crypto_pwhash_str_verify(hash.c_str(), secret.data(), secret.size()) == 0;
}

std::string NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

std::string Sha256(const std::string& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // Returns the raw 32 bytes, not hex; the store binds them as blobs.
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

}  // namespace scores_server
