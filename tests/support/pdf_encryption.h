#pragma once
// The standard security handler of PDF, revision 2 (40-bit RC4), for test files that need a
// password: the /O and /U entries of the encryption dictionary, and the encryption of each
// object's streams. MD5 and RC4 are written out here so the writer needs no other library.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orla::test {

std::array<std::uint8_t, 16> Md5(const std::vector<std::uint8_t>& bytes);
// RC4 with `key` over `data`: encrypts and decrypts alike.
std::vector<std::uint8_t> Rc4(const std::vector<std::uint8_t>& key, std::vector<std::uint8_t> data);

class PdfEncryption {
 public:
  // `fileId` is the first string of the trailer's /ID; the permissions are all granted.
  PdfEncryption(const std::string& userPassword, const std::string& ownerPassword,
                const std::vector<std::uint8_t>& fileId);
  const std::vector<std::uint8_t>& ownerEntry() const { return owner_; }  // /O
  const std::vector<std::uint8_t>& userEntry() const { return user_; }    // /U
  std::int32_t permissions() const { return -4; }                         // /P
  // The data of a stream of object `number`, generation 0, as the file stores it.
  std::vector<std::uint8_t> EncryptStream(int number, const std::vector<std::uint8_t>& data) const;

 private:
  std::vector<std::uint8_t> key_;
  std::vector<std::uint8_t> owner_;
  std::vector<std::uint8_t> user_;
};

}  // namespace orla::test
