/*
 * Produces the values a PDF needs for encryption with a 5-byte (40-bit) RC4 file key, using its
 * own MD5 and RC4. The constructor works in a fixed order. It derives /O from the owner password.
 * It then builds the file key from the padded user password, /O, the permissions and the file ID.
 * Last, it derives /U from that key. The order matters because the key's digest takes /O in.
 * EncryptStream later turns the file key and an object number into a per-object key and runs RC4
 * over the data.
 */
#include "pdf_encryption.h"

#include <algorithm>
#include <cstring>

namespace orla::test {
namespace {

// MD5's per-round shifts and the integer parts of the sines.
constexpr std::uint32_t kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr std::uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The 32 bytes a password is padded with.
constexpr std::uint8_t kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                       0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                       0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

// Callers pass shifts from 4 to 23 only, so neither shift here reaches 32.
std::uint32_t RotateLeft(std::uint32_t x, std::uint32_t c) { return (x << c) | (x >> (32 - c)); }

std::vector<std::uint8_t> Padded(const std::string& password) {
  // Keeps at most the first 32 bytes, so a longer password is cut to 32.
  std::vector<std::uint8_t> out(password.begin(), password.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(password.size(), 32)));
  // Fills the result to exactly 32 bytes from the front of the padding: a 5-byte password takes
  // the first 27 padding bytes, an empty one all 32.
  out.insert(out.end(), kPadding, kPadding + (32 - out.size()));
  return out;
}

}  // namespace

std::array<std::uint8_t, 16> Md5(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::vector<std::uint8_t> message = bytes;
  // The length in bits is taken before padding; it is appended low byte first.
  const std::uint64_t bits = std::uint64_t{bytes.size()} * 8;
  message.push_back(0x80);
  while (message.size() % 64 != 56) message.push_back(0);
  for (int i = 0; i < 8; ++i) message.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  for (std::size_t chunk = 0; chunk < message.size(); chunk += 64) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) {
      const std::uint8_t* p = message.data() + chunk + 4 * i;
      // Words are read little-endian; p[3] is widened before the 24-bit shift so the top byte
      // lands in an unsigned 32-bit value.
      w[i] = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    // Runs four rounds of 16 steps, each round with its own mixing function f and its own order g
    // for picking message words.
    for (std::uint32_t i = 0; i < 64; ++i) {
      std::uint32_t f = 0, g = 0;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // Rotates the four state words, with only b taking the newly mixed value.
      const std::uint32_t next = d;
      d = c;
      c = b;
      b = b + RotateLeft(a + f + kSines[i] + w[g], kShifts[i]);
      a = next;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
  }
  std::array<std::uint8_t, 16> digest{};
  // Byte i of the digest is byte i % 4, low first, of word i / 4.
  for (int i = 0; i < 16; ++i) digest[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h[i / 4] >> (8 * (i % 4)));
  return digest;
}

std::vector<std::uint8_t> Rc4(const std::vector<std::uint8_t>& key, std::vector<std::uint8_t> data) {
  std::uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    // The key repeats cyclically through the schedule, so a 5-byte key uses key[i % 5].
    j = (j + s[i] + key[static_cast<std::size_t>(i) % key.size()]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  // XORs one keystream byte into each data byte, so the same call with the same key also decrypts.
  int i = 0, j = 0;
  for (std::uint8_t& byte : data) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    byte ^= s[(s[i] + s[j]) & 0xFF];
  }
  return data;
}

PdfEncryption::PdfEncryption(const std::string& userPassword, const std::string& ownerPassword,
                             const std::vector<std::uint8_t>& fileId) {
  // /O: the padded user password under a key made from the owner's (the user's without one).
  const std::array<std::uint8_t, 16> ownerDigest = Md5(Padded(ownerPassword.empty() ? userPassword : ownerPassword));
  // Only the first 5 bytes of the owner digest key the RC4 that produces /O.
  owner_ = Rc4(std::vector<std::uint8_t>(ownerDigest.begin(), ownerDigest.begin() + 5), Padded(userPassword));
  // The file key: the padded user password, /O, /P and the file's ID.
  std::vector<std::uint8_t> seed = Padded(userPassword);
  seed.insert(seed.end(), owner_.begin(), owner_.end());
  const auto p = static_cast<std::uint32_t>(permissions());
  // The permissions value goes into the seed low byte first.
  for (int i = 0; i < 4; ++i) seed.push_back(static_cast<std::uint8_t>(p >> (8 * i)));
  seed.insert(seed.end(), fileId.begin(), fileId.end());
  const std::array<std::uint8_t, 16> keyDigest = Md5(seed);
  // EncryptStream and /U both depend on this 5-byte file key.
  key_.assign(keyDigest.begin(), keyDigest.begin() + 5);
  // /U: the padding under the file key.
  user_ = Rc4(key_, std::vector<std::uint8_t>(kPadding, kPadding + 32));
}

std::vector<std::uint8_t> PdfEncryption::EncryptStream(int number, const std::vector<std::uint8_t>& data) const {
  std::vector<std::uint8_t> seed = key_;
  // Appends the low 3 bytes of the object number, then two zero bytes for a generation of zero.
  for (int i = 0; i < 3; ++i) seed.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
  seed.push_back(0);
  seed.push_back(0);
  const std::array<std::uint8_t, 16> digest = Md5(seed);
  // The per-object key is the file key's 5 bytes plus 5, that is, the first 10 digest bytes.
  return Rc4(std::vector<std::uint8_t>(digest.begin(), digest.begin() + 10), data);
}

}  // namespace orla::test
