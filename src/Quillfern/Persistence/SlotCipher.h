#pragma once
// The cipher of secure save files: AES-128 in CBC mode without padding; the key is the MD5
// digest of the secret text as UTF-16 little-endian, the vector a 16-byte setting. Every file
// starts again from the vector. The key material is wiped when the cipher goes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct evp_cipher_ctx_st;

namespace Quillfern::Persistence {

class SlotCipher {
 public:
  static constexpr std::size_t BlockSize = 16;
  using Block = std::array<std::uint8_t, BlockSize>;

  SlotCipher(std::string_view secret, const Block& initializationVector);
  ~SlotCipher();
  SlotCipher(const SlotCipher&) = delete;
  SlotCipher& operator=(const SlotCipher&) = delete;

  // Zero-fills plain to a multiple of 16 bytes (nothing when it already is one) and appends
  // the cipher text to out.
  void Encrypt(std::string_view plain, std::string& out);
  // cipherText must be a multiple of 16 bytes long (else SlotDataError); out is replaced.
  void Decrypt(std::string_view cipherText, std::string& out);

  // UTF-8 to UTF-16LE bytes; a malformed sequence becomes U+FFFD.
  static std::string Utf16LittleEndian(std::string_view utf8);
  static Block DeriveKey(std::string_view secret);

 private:
  struct ContextDeleter {
    void operator()(evp_cipher_ctx_st* context) const;
  };
  using Context = std::unique_ptr<evp_cipher_ctx_st, ContextDeleter>;

  void Run(evp_cipher_ctx_st* context, bool encrypt, const std::uint8_t* input, std::size_t size, std::uint8_t* out);

  Context encryptor;
  Context decryptor;
  Block key{};
  Block vector{};
};

}  // namespace Quillfern::Persistence
