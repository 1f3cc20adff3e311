#pragma once
#include <string>
#include <string_view>

namespace cloud::crypto {

// `bytes` random bytes from the system's generator, as hex.
std::string randomHex(size_t bytes);
std::string sha256Hex(std::string_view text);
// scrypt of the password with a hex salt; hex digest of 32 bytes.
std::string scryptHex(std::string_view password, std::string_view saltHex, uint64_t n, uint64_t r,
                      uint64_t p);
// Equal texts, compared in constant time.
bool sameSecret(std::string_view a, std::string_view b);

}  // namespace cloud::crypto
