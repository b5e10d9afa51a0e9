#pragma once
// JsonSlotSerializer: a slot's file in one of two forms, told apart by the first byte.
//
// - plain (0x7B, "{"): the slot as indented JSON (two blanks, one member per line, UTF-8
//   without a byte-order mark), its saved members in table order and "#" for the version last;
//   absent values are left out. JSON has no NaN or infinities: they are the texts "NaN",
//   "Infinity" and "-Infinity".
// - secure (0x5D): the byte 0x5D, then AES-128-CBC (SlotCipher) over the same object as a BSON
//   document, zero-filled to whole blocks. NaN and infinities are native BSON doubles.
//
// Reading accepts both forms whatever PreferSecure says; the BSON document's own length tells
// where it ends, so the zero fill is ignored. Failures are logged as
//   Exception '<type>' occurred while (de)serializing <slot name>: <message>, detruncated callstack:
// then one "detruncated at <piece>" error per piece of the failure's trace and "detruncated end.".

#include <optional>
#include <string>
#include <string_view>

#include "Quillfern/Persistence/ISlotSerializer.h"
#include "Quillfern/Persistence/SlotCipher.h"

namespace Engine {
class Logger;
}

namespace Quillfern::Persistence {

class JsonSlotSerializer final : public ISlotSerializer {
 public:
  static constexpr std::uint8_t SignatureJson = 0x7B;
  static constexpr std::uint8_t SignatureEncryptedBson = 0x5D;
  static constexpr std::size_t CryptoKeyBytesSize = SlotCipher::BlockSize;
  // Deeper documents are refused before they are parsed: the BSON reader recurses.
  static constexpr int MaxDepth = 128;

  // securityKey is the secret the cipher key is made from; neither it nor the vector is kept
  // as text or logged.
  JsonSlotSerializer(std::string_view securityKey, const SlotCipher::Block& initializationVector,
                     Engine::Logger& logger);

  void SetPreferSecure(bool value) override { preferSecure = value; }
  bool PreferSecure() const { return preferSecure; }

  bool Serialize(const Slot& source, std::string& destination, std::optional<bool> secure = std::nullopt,
                 std::string* failure = nullptr) override;
  bool Deserialize(std::string_view source, Slot& destination, bool throwOnError) override;

 private:
  void Write(const Slot& source, std::string& destination, bool secure);
  void Read(std::string_view source, Slot& destination);
  void LogFailure(std::string_view action, const Slot& slot, std::exception_ptr failure);
  // "Exception '<type>' occurred while <action> <slot name>: <message>"; trace gets the pieces.
  static std::string DescribeFailure(std::string_view action, const Slot& slot, std::exception_ptr failure,
                                     std::string* trace);

  SlotCipher cipher;
  Engine::Logger& logger;
  bool preferSecure = false;
  // Reused between calls so saving does not grow a new buffer each time.
  std::string plain;
};

}  // namespace Quillfern::Persistence
