/*
 * Encrypts and decrypts whole buffers through OpenSSL's EVP calls. The constructor passes the
 * secret through DeriveKey, which re-encodes it with Utf16LittleEndian and hashes the result; key
 * and vector then stay fixed for the life of the object. Encrypt and Decrypt size their output
 * first and then share Run, which sets its context up from key and vector again on each call, so
 * no call depends on an earlier one. Run writes to the contexts the object owns, so two threads
 * must not encrypt, or decrypt, with one cipher at the same time.
 */
#include "Quillfern/Persistence/SlotCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>

#include "Quillfern/Persistence/SlotDataError.h"

namespace Quillfern::Persistence {

namespace {

void AppendUnit(std::string& out, std::uint16_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

constexpr char32_t Replacement = 0xFFFD;

// The code point starting at text[at], moving at past it; Replacement for a malformed sequence
// (overlong, surrogate, beyond U+10FFFF, cut short), which consumes its first byte only.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  int length = 0;
  char32_t point = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    point = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    point = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    point = lead & 0x07;
    minimum = 0x10000;
  } else {
    ++at;
    return Replacement;
  }
  // Checked before the loop so that byte() never reads past the end of text.
  if (at + static_cast<std::size_t>(length) > text.size()) {
    ++at;
    return Replacement;
  }
  for (int i = 1; i < length; ++i) {
    const std::uint8_t next = byte(at + static_cast<std::size_t>(i));
    // Only the lead is skipped, so the byte that broke the sequence is decoded on its own: C3 41
    // gives U+FFFD and then 'A'.
    if ((next & 0xC0) != 0x80) {
      ++at;
      return Replacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
    point = (point << 6) | (next & 0x3F);
  }
  // minimum catches overlong forms: C0 80 decodes to 0, which is below 0x80.
  if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    ++at;
    return Replacement;
  }
  at += static_cast<std::size_t>(length);
  return point;
}

}  // namespace

void SlotCipher::ContextDeleter::operator()(evp_cipher_ctx_st* context) const { EVP_CIPHER_CTX_free(context); }

SlotCipher::SlotCipher(std::string_view secret, const Block& initializationVector)
    : encryptor(EVP_CIPHER_CTX_new()), decryptor(EVP_CIPHER_CTX_new()), key(DeriveKey(secret)),
      vector(initializationVector) {
  if (encryptor == nullptr || decryptor == nullptr) throw std::bad_alloc();
}

SlotCipher::~SlotCipher() {
  OPENSSL_cleanse(key.data(), key.size());
  OPENSSL_cleanse(vector.data(), vector.size());
}

std::string SlotCipher::Utf16LittleEndian(std::string_view utf8) {
  std::string out;
  // Enough for any input: a byte of UTF-8 yields at most one two-byte unit, even when malformed,
  // so out does not regrow while it is filled.
  out.reserve(utf8.size() * 2);
  std::size_t at = 0;
  while (at < utf8.size()) {
    const char32_t point = NextCodePoint(utf8, at);
    if (point >= 0x10000) {
      // Splits the point into a surrogate pair: U+1F600 leaves offset 0xF600, giving D83D and
      // DE00, stored as the bytes 3D D8 00 DE.
      const char32_t offset = point - 0x10000;
      AppendUnit(out, static_cast<std::uint16_t>(0xD800 + (offset >> 10)));
      AppendUnit(out, static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)));
    } else {
      AppendUnit(out, static_cast<std::uint16_t>(point));
    }
  }
  return out;
}

SlotCipher::Block SlotCipher::DeriveKey(std::string_view secret) {
  std::string encoded = Utf16LittleEndian(secret);
  Block digest{};
  unsigned int size = 0;
  const int ok = EVP_Digest(encoded.data(), encoded.size(), digest.data(), &size, EVP_md5(), nullptr);
  // Wiped before the result is checked, so the encoded secret is also cleared when the digest
  // fails.
  OPENSSL_cleanse(encoded.data(), encoded.size());
  if (ok != 1 || size != digest.size()) throw std::runtime_error("MD5 digest failed");
  return digest;
}

void SlotCipher::Encrypt(std::string_view plain, std::string& out) {
  // Rounds up to whole blocks: 20 bytes become 32, 32 stay 32 and 0 stays 0. plain must not view
  // out, because the resize below may move that buffer.
  const std::size_t size = (plain.size() + BlockSize - 1) / BlockSize * BlockSize;
  const std::size_t start = out.size();
  // The zero fill is written in place: out grows to the padded size, plain is copied in front.
  out.resize(start + size, '\0');
  auto* data = reinterpret_cast<std::uint8_t*>(out.data() + start);
  std::copy(plain.begin(), plain.end(), reinterpret_cast<char*>(data));
  Run(encryptor.get(), true, data, size, data);
}

void SlotCipher::Decrypt(std::string_view cipherText, std::string& out) {
  if (cipherText.size() % BlockSize != 0) {
    throw SlotDataError("encrypted data of " + std::to_string(cipherText.size()) +
                        " bytes is not a whole number of blocks");
  }
  // The zero fill added by Encrypt is not stripped: a 20-byte text comes back as 32 bytes, the
  // last 12 of them zero.
  out.resize(cipherText.size());
  Run(decryptor.get(), false, reinterpret_cast<const std::uint8_t*>(cipherText.data()), cipherText.size(),
      reinterpret_cast<std::uint8_t*>(out.data()));
}

void SlotCipher::Run(evp_cipher_ctx_st* context, bool encrypt, const std::uint8_t* input, std::size_t size,
                     std::uint8_t* out) {
  if (size == 0) return;
  // EVP_CipherUpdate takes its length as an int, so a larger size would not survive the cast
  // below.
  if (size > static_cast<std::size_t>(INT_MAX - static_cast<int>(BlockSize))) {
    throw SlotDataError("data too large to encrypt");
  }
  bool ok = EVP_CipherInit_ex(context, EVP_aes_128_cbc(), nullptr, key.data(), vector.data(), encrypt ? 1 : 0) == 1;
  // With padding left on, encryption would add a further block beyond the buffer, which holds
  // exactly size bytes, and decryption would try to read the last block as padding.
  ok = ok && EVP_CIPHER_CTX_set_padding(context, 0) == 1;
  int written = 0;
  int finished = 0;
  ok = ok && EVP_CipherUpdate(context, out, &written, input, static_cast<int>(size)) == 1;
  ok = ok && EVP_CipherFinal_ex(context, out + written, &finished) == 1;
  if (!ok || static_cast<std::size_t>(written + finished) != size) {
    throw std::runtime_error(encrypt ? "AES encryption failed" : "AES decryption failed");
  }
}

}  // namespace Quillfern::Persistence
