/*
 * Wraps OpenSSL's random bytes, SHA-256 and scrypt so that callers handle plain hex strings.
 * Results pass through toHex, the scrypt salt comes back through fromHex, and a failing OpenSSL
 * call throws instead of returning a digest.
 */
#include "cloud/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace cloud::crypto {
namespace {

// High half first: byte 163 is 10 * 16 + 3 and gives "a3".
std::string toHex(const unsigned char* data, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

// Reads the lowercase digits that toHex writes.
std::vector<unsigned char> fromHex(std::string_view hex) {
    std::vector<unsigned char> out;
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = val(hex[i]), lo = val(hex[i + 1]);
        if (hi < 0 || lo < 0) return {};
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return out;
}

}  // namespace

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    if (RAND_bytes(buf.data(), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random source for secrets");
    return toHex(buf.data(), bytes);
}

std::string sha256Hex(std::string_view text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("sha256 failed");
    return toHex(md, len);
}

std::string scryptHex(std::string_view password, std::string_view saltHex, uint64_t n, uint64_t r,
                      uint64_t p) {
    std::vector<unsigned char> salt = fromHex(saltHex);
    unsigned char key[32];
    // The 64 MiB is a ceiling on scrypt's memory, which is about 128 * n * r bytes: n = 16384 with
    // r = 8 takes some 16 MiB, while n = 65536 with r = 8 goes just over the ceiling and throws.
    if (EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), n, r, p,
                       64ull * 1024 * 1024, key, sizeof key) != 1)
        throw std::runtime_error("scrypt failed");
    return toHex(key, sizeof key);
}

bool sameSecret(std::string_view a, std::string_view b) {
    // Sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace cloud::crypto
