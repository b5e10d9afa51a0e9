/*
 * Turns slots into bytes and back through JsonSlotSerializer, and checks the SlotCipher underneath
 * it on its own. A slot is written either as indented JSON text, which starts with '{', or as an
 * encrypted BSON document behind the byte 0x5D, and reading picks the form from that first byte.
 * The Serializer fixture ties a logger, a capture of its messages and a serializer with a fixed
 * secret and block together, so a test can compare bytes, results and log lines. The last argument
 * of Deserialize decides whether a failure is thrown or returned as false; it is logged in both
 * cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "PersistenceTestSupport.h"
#include "Quillfern/Persistence/JsonSlotSerializer.h"
#include "Quillfern/Persistence/SlotDataError.h"

namespace {

using namespace PersistenceTest;

// Every kind of member a number can sit in.
class MeasureSlot final : public Quillfern::Persistence::SlotBase<MeasureSlot> {
 public:
  // Runs in the constructor body, after the member initializers, so the members to be wired
  // already exist.
  MeasureSlot() { WireMembers(); }
  ReactiveValue<double> Amount{0.0};
  ReactiveValue<float> Rate{0.0f};
  // Plain and Samples are ordinary C++ members next to the reactive ones, so both routes of
  // reading a number are covered.
  double Plain = 0;
  std::vector<float> Samples;
  ReactiveList<double> History;
  ReactiveDictionary<std::string, ReactiveValue<double>> Resources;
  // The order given here is the order of the keys in the written text, which
  // NaNAndInfinitiesReadBackInBothForms compares byte for byte; moving an entry changes that text.
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Amount", &MeasureSlot::Amount), Engine::Field("Rate", &MeasureSlot::Rate),
                      Engine::Field("Plain", &MeasureSlot::Plain), Engine::Field("Samples", &MeasureSlot::Samples),
                      Engine::Field("History", &MeasureSlot::History),
                      Engine::Field("Resources", &MeasureSlot::Resources)};
  }

  // Puts the value into each of the six members. The two lists also get an ordinary number (1.5
  // and -2.0), so a special value is read next to a normal one. History is appended to, so this
  // has to run on a fresh slot: a second call would leave four entries, and ExpectHolds wants two.
  void Fill(double value) {
    Amount = value;
    Rate = static_cast<float>(value);
    Plain = value;
    Samples = {static_cast<float>(value), 1.5f};
    History.Add(value);
    History.Add(-2.0);
    // A fresh slot has no "coin" entry yet; Get has to give one back before a value can be stored
    // in it.
    Resources.Get("coin", true)->SetValue(value);
  }
};

// Equal, with NaN equal to NaN.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Checks what Fill stored. The ASSERT lines return from this function when a size or pointer is
// wrong, so the indexing and dereferencing after them cannot run on a missing element.
void ExpectHolds(const MeasureSlot& slot, double value) {
  EXPECT_TRUE(Same(slot.Amount.Value(), value)) << slot.Amount.Value();
  // Rate and Samples hold floats, so the expected value is narrowed in the same way before both
  // sides are compared as doubles.
  EXPECT_TRUE(Same(slot.Rate.Value(), static_cast<float>(value))) << slot.Rate.Value();
  EXPECT_TRUE(Same(slot.Plain, value)) << slot.Plain;
  ASSERT_EQ(slot.Samples.size(), 2u);
  EXPECT_TRUE(Same(slot.Samples[0], static_cast<float>(value))) << slot.Samples[0];
  ASSERT_EQ(slot.History.Count(), 2);
  EXPECT_TRUE(Same(slot.History[0], value)) << slot.History[0];
  EXPECT_EQ(slot.History[1], -2.0);
  ASSERT_NE(slot.Resources["coin"], nullptr);
  EXPECT_TRUE(Same(slot.Resources["coin"]->Value(), value)) << slot.Resources["coin"]->Value();
}
using Quillfern::Persistence::JsonSlotSerializer;
using Quillfern::Persistence::MakeSlot;
using Quillfern::Persistence::SlotCipher;
using Quillfern::Persistence::SlotDataError;

// Gives two lowercase digits per byte, high half first: the byte 0x5D becomes "5d".
std::string Hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    // Plain char may be signed. Without the cast 0xFF could be -1, and shifting that would give a
    // negative index into digits.
    hex += digits[static_cast<unsigned char>(c) >> 4];
    hex += digits[static_cast<unsigned char>(c) & 15];
  }
  return hex;
}

// Fills the block with 0, 1, 2 and so on, the same bytes as the -iv value in the openssl command
// below.
SlotCipher::Block TestBlock() {
  SlotCipher::Block block{};
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i);
  return block;
}

class Serializer : public testing::Test {
 protected:
  Serializer() : log(logger), serializer(TestSecret, TestBlock(), logger) {}

  // Makes a slot on its own, without a Storage, and gives it the name that the tests use in their
  // expected log lines.
  template <class T>
  std::unique_ptr<T> Slot(const std::string& name) {
    auto slot = MakeSlot<T>();
    slot->Name = name;
    return slot;
  }

  // Declared first because members are built in declaration order: log and serializer both take
  // this logger in the constructor, and both are destroyed before it.
  Engine::Logger logger;
  LogCapture log;
  JsonSlotSerializer serializer;
};

TEST(SlotCipherKey, IsTheMd5OfTheSecretAsUtf16LittleEndian) {
  // Each unit is two bytes with the low one first, so 'a' (0x61) becomes 61 00.
  EXPECT_EQ(Hex(SlotCipher::Utf16LittleEndian("abc")), "610062006300");
  // A letter beyond the basic plane is a surrogate pair.
  EXPECT_EQ(Hex(SlotCipher::Utf16LittleEndian("Ключ\xF0\x9F\x98\x80")), "1a043b044e0447043dd800de");
  // 0xFF can never occur in UTF-8. It turns into the replacement character U+FFFD, written fd ff,
  // and does not make the conversion fail.
  EXPECT_EQ(Hex(SlotCipher::Utf16LittleEndian("a\xFF")), "6100fdff");
  // Four Cyrillic letters and one surrogate pair make 12 bytes of UTF-16, which are hashed into a
  // 16-byte key. A slip in the conversion would change the whole key and make existing secure
  // files unreadable.
  const auto key = SlotCipher::DeriveKey("Ключ\xF0\x9F\x98\x80");
  EXPECT_EQ(Hex(std::string_view(reinterpret_cast<const char*>(key.data()), key.size())),
            "92b44c350aecde94ac92cf445ec8cb1c");
}

TEST(SlotCipherData, IsAes128CbcWithoutPadding) {
  SlotCipher cipher("abc", TestBlock());
  std::string out;
  // The text is the same 16 bytes twice. Chaining mixes the first encrypted block into the second,
  // so the two halves of the expected output differ.
  cipher.Encrypt("0123456789abcdef0123456789abcdef", out);
  // openssl enc -aes-128-cbc -K ce1473cf80c6b3fda8e3dfc006adc315 -iv 000102030405060708090a0b0c0d0e0f -nopad
  EXPECT_EQ(Hex(out), "5aeb8d381f5d99b3f01d7dfe2280bd13e7281d0ff847bf213a87756853f04efb");
  std::string back;
  cipher.Decrypt(out, back);
  EXPECT_EQ(back, "0123456789abcdef0123456789abcdef");
  // Encrypt appends to its output, so the earlier 32 bytes have to go first. Decrypt replaces what
  // its output held, which is why back is reused without clearing.
  out.clear();
  cipher.Encrypt("abc", out);
  EXPECT_EQ(out.size(), 16u) << "zero-filled to a whole block";
  cipher.Decrypt(out, back);
  // The 13 filling zeros stay in the decrypted text, as the cipher does not record the real
  // length. A BSON document starts with its own length, so the serializer can do without that
  // record.
  EXPECT_EQ(back, std::string("abc") + std::string(13, '\0'));
  EXPECT_THROW(cipher.Decrypt(out.substr(0, 15), back), SlotDataError);
}

// The preference matters for writing only: two settings times two files give four loads, and each
// has to return the same contents.
TEST_F(Serializer, PlainAndSecureFilesLoadToEqualContentsWhateverTheWriterPrefers) {
  auto written = Slot<TycoonSlot>("Tycoon");
  written->Stamp(7);
  written->Version = 3;
  std::string plain;
  std::string secure;
  ASSERT_TRUE(serializer.Serialize(*written, plain, false));
  ASSERT_TRUE(serializer.Serialize(*written, secure, true));
  EXPECT_EQ(plain.front(), '{');
  EXPECT_EQ(static_cast<std::uint8_t>(secure.front()), 0x5D);
  for (const bool preferSecure : {false, true}) {
    serializer.SetPreferSecure(preferSecure);
    for (const std::string* file : {&plain, &secure}) {
      auto read = Slot<TycoonSlot>("Tycoon");
      ASSERT_TRUE(serializer.Deserialize(*file, *read, true));
      EXPECT_EQ(read->StampOf(), 7);
      EXPECT_EQ(read->Version, 3);
      // Comparing the whole text form also catches members that the checks above do not name.
      EXPECT_EQ(read->ToString(), written->ToString());
    }
  }
}

// Here Serialize is called without its last argument, so the preference decides. The same string
// is reused, and the first byte of the second result shows that the old bytes were replaced.
TEST_F(Serializer, PreferSecureChoosesTheFormWhenNoneIsAsked) {
  auto slot = Slot<ProgressSlot>("Progress");
  std::string bytes;
  serializer.SetPreferSecure(true);
  serializer.Serialize(*slot, bytes);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes.front()), 0x5D);
  serializer.SetPreferSecure(false);
  serializer.Serialize(*slot, bytes);
  EXPECT_EQ(bytes.front(), '{');
}

TEST_F(Serializer, SecureFilesAreOneByteAndWholeBlocks) {
  // The text grows one letter at a time from 0 to 39, more than two cipher blocks, so different
  // amounts of zero filling are needed along the way.
  for (int n = 0; n < 40; ++n) {
    auto slot = Slot<TutorialSlot>("Tutorial");
    slot->Stamp(n);
    slot->Done.Add(std::string(static_cast<std::size_t>(n), 'x'));
    std::string bytes;
    ASSERT_TRUE(serializer.Serialize(*slot, bytes, true));
    // One signature byte plus a multiple of 16, so the remainder is 1 whatever the contents.
    EXPECT_EQ(bytes.size() % 16, 1u) << n;
    auto read = Slot<TutorialSlot>("Tutorial");
    ASSERT_TRUE(serializer.Deserialize(bytes, *read, true)) << n;
    // The filling zeros after the document must not disturb reading.
    EXPECT_EQ(read->ToString(), slot->ToString());
  }
}

TEST_F(Serializer, AbsentValuesAreLeftOutAndMissingMembersKeepTheirValues) {
  auto slot = Slot<TutorialSlot>("Tutorial");
  std::string bytes;
  serializer.Serialize(*slot, bytes, false);
  // An empty list and zeros still count as values and are written. The order of the keys and the
  // two-space indentation are part of the expected bytes.
  EXPECT_EQ(bytes, "{\n  \"Done\": [],\n  \"Sequence\": 0,\n  \"#\": 0\n}");

  auto progress = Slot<ProgressSlot>("Progress");
  // Three cases in one file: a known member with a value, a member the slot does not have, and a
  // null. Neither of the last two makes the load fail, even when errors are to be thrown.
  ASSERT_TRUE(serializer.Deserialize(R"({"CurrentWave": 4, "Gone": {"x": 1}, "BattleCount": null})", *progress, true));
  EXPECT_EQ(progress->CurrentWave.Value(), 4);
  // The file does not name these two members, so they keep what the constructor gave them.
  EXPECT_TRUE(progress->IsFirstStart.Value());
  EXPECT_EQ(progress->CurrentLocation, 1);
  EXPECT_EQ(progress->DirtyBits(), 0) << "loaded values are stored silently";
}

TEST_F(Serializer, AFileWithAnotherFirstByteIsRejectedWithItsHexDigits) {
  auto slot = Slot<ProgressSlot>("Progress");
  try {
    // JSON allows white space before a document, but the form is chosen from the very first byte,
    // so a leading line break (0x0a) is already refused.
    serializer.Deserialize("\n{}", *slot, true);
    FAIL() << "no exception";
  } catch (const SlotDataError& failure) {
    EXPECT_STREQ(failure.what(), "Unknown signature 0a");
  }
  EXPECT_EQ(log.Of(Engine::LogType::Exception),
            std::vector<std::string>{"Exception 'SlotDataError' occurred while deserializing Progress: Unknown "
                                     "signature 0a, detruncated callstack:"});
  EXPECT_EQ(log.Of(Engine::LogType::Error), std::vector<std::string>{"detruncated end."});
  // With throwing switched off, the same kind of failure comes back as false. The byte also has
  // its high bit set, unlike the line break above.
  EXPECT_FALSE(serializer.Deserialize("\xC3", *slot, false));
}

TEST_F(Serializer, EveryProblemOfAFileIsLoggedAsAPiece) {
  auto slot = Slot<BattleSlot>("Battle");
  // Two members are wrong, "two" in Levels and 2.5 in Sequence. Reading goes on after the first
  // problem, so both get their own line; the exception carries the first one only.
  EXPECT_FALSE(serializer.Deserialize(R"({"Levels": [1, "two"], "Sequence": 2.5, "#": 1})", *slot, false));
  EXPECT_EQ(log.Of(Engine::LogType::Exception),
            std::vector<std::string>{"Exception 'SlotDataError' occurred while deserializing Battle: Levels[1]: expected "
                                     "an integer, detruncated callstack:"});
  EXPECT_EQ(log.Of(Engine::LogType::Error),
            (std::vector<std::string>{"detruncated at Levels[1]: expected an integer",
                                      "detruncated at Sequence: expected an integer, not 2.5", "detruncated end."}));
}

// Damage receives an intact secure file and returns the bytes to load. Some cases ignore the file
// and build their own bytes.
struct DamagedCase {
  std::string Name;
  std::function<std::string(const std::string& secure)> Damage;
};

class DamagedFile : public Serializer, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsRejected) {
  auto written = Slot<EconomySlot>("Economy");
  written->Stamp(9);
  std::string secure;
  serializer.Serialize(*written, secure, true);
  auto read = Slot<EconomySlot>("Economy");
  // The type is the common base because the failures come from different places: the cipher throws
  // SlotDataError, while broken text fails in the JSON parser with its own type.
  EXPECT_THROW(serializer.Deserialize(GetParam().Damage(secure), *read, true), std::exception);
  EXPECT_EQ(log.Of(Engine::LogType::Exception).size(), 1u);
}

// CutShort and ExtraBlock keep the size at one byte plus whole blocks, so the size check alone
// cannot find them and the contents have to. NotWholeBlocks fails on the size. The last two cases
// are plain JSON: one stops in the middle of a key, the other has a list where Resources needs
// named entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    testing::Values(
        DamagedCase{"Empty", [](const std::string&) { return std::string(); }},
        DamagedCase{"CutShort", [](const std::string& file) { return file.substr(0, file.size() - 16); }},
        DamagedCase{"NotWholeBlocks", [](const std::string& file) { return file.substr(0, file.size() - 1); }},
        DamagedCase{"FlippedByte",
                    [](const std::string& file) {
                      std::string damaged = file;
                      // Byte 5 lies in the first encrypted block (bytes 1 to 16). Changing one bit
                      // there garbles that whole block after decryption, including the length at
                      // the start of the BSON document.
                      damaged[5] = static_cast<char>(damaged[5] ^ 0x40);
                      return damaged;
                    }},
        DamagedCase{"ExtraBlock", [](const std::string& file) { return file + file.substr(1, 16); }},
        DamagedCase{"OtherKey",
                    [](const std::string&) {
                      // The foreign serializer gets its own logger, so the fixture's log holds
                      // just the one failure that the test counts. The block is the same for both,
                      // so only the key differs.
                      Engine::Logger other;
                      JsonSlotSerializer foreign("another secret", TestBlock(), other);
                      auto slot = MakeSlot<EconomySlot>();
                      slot->Stamp(9);
                      std::string bytes;
                      foreign.Serialize(*slot, bytes, true);
                      return bytes;
                    }},
        DamagedCase{"TruncatedText", [](const std::string&) { return std::string(R"({"Sequence": 3, "Res)"); }},
        DamagedCase{"WrongShape", [](const std::string&) { return std::string(R"({"Resources": [1, 2]})"); }}),
    [](const testing::TestParamInfo<DamagedCase>& test) { return test.param.Name; });

TEST_F(Serializer, DeeplyNestedBsonIsRejectedBeforeItIsParsed) {
  // {"a": {"a": {...}}} nested `depth` times, encrypted as a secure file would be.
  const auto secureFile = [](int depth) {
    // Puts the length in front of a BSON body as four bytes, lowest first. The length counts those
    // four bytes too: the empty document has a body of one zero byte, so it becomes 05 00 00 00
    // 00.
    const auto withLength = [](const std::string& body) {
      const std::size_t length = body.size() + 4;
      std::string document;
      for (int i = 0; i < 4; ++i) document += static_cast<char>((length >> (8 * i)) & 0xFF);
      return document + body;
    };
    std::string document = withLength(std::string(1, '\0'));
    for (int level = 0; level < depth; ++level) {
      // An embedded document is the type byte 3, the name "a" with its zero, the inner document
      // and a closing zero. Each level adds 8 bytes, so 100 levels give 805. The literal is split
      // because "\x03a" would be read as the single character 0x3A.
      document = withLength(std::string("\x03" "a") + '\0' + document + '\0');
    }
    SlotCipher cipher(TestSecret, TestBlock());
    // The signature goes in first, and Encrypt appends the blocks after it.
    std::string file(1, '\x5D');
    cipher.Encrypt(document, file);
    return file;
  };
  auto slot = Slot<ProgressSlot>("Progress");
  EXPECT_TRUE(serializer.Deserialize(secureFile(100), *slot, false)) << "an unknown member, however deep, is skipped";
  // The limit lies somewhere between 100 and 200 levels. Without one, a small file could drive a
  // recursive reader very deep into the stack.
  EXPECT_FALSE(serializer.Deserialize(secureFile(200), *slot, false));
  EXPECT_EQ(log.Of(Engine::LogType::Exception),
            std::vector<std::string>{"Exception 'SlotDataError' occurred while deserializing Progress: damaged BSON "
                                     "document: nested too deeply, detruncated callstack:"});
}

// JSON has no NaN or infinities: they are written as the texts "NaN", "Infinity" and
// "-Infinity"; BSON keeps them as native doubles. Either way a save reads back as it was.
TEST_F(Serializer, NaNAndInfinitiesReadBackInBothForms) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // 0.25 is exact as a float and as a double, so it serves as the ordinary value beside the three
  // special ones.
  for (const double value : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 0.25}) {
    for (const bool secure : {false, true}) {
      auto slot = Slot<MeasureSlot>("Measure");
      slot->Fill(value);
      std::string bytes;
      ASSERT_TRUE(serializer.Serialize(*slot, bytes, secure));
      auto read = Slot<MeasureSlot>("Measure");
      ASSERT_TRUE(serializer.Deserialize(bytes, *read, false)) << value << (secure ? " secure" : " plain");
      ExpectHolds(*read, value);
    }
  }
  // The eight round trips must not log anything, not even a warning about the special values.
  EXPECT_TRUE(log.Messages().empty());

  auto slot = Slot<MeasureSlot>("Measure");
  // Only some members get special values, so the expected text shows both kinds side by side:
  // quoted texts for those and a bare 0.0 for Rate.
  slot->Amount = -inf;
  slot->Plain = inf;
  slot->History.Add(std::numeric_limits<double>::quiet_NaN());
  std::string bytes;
  serializer.Serialize(*slot, bytes, false);
  EXPECT_EQ(bytes,
            "{\n  \"Amount\": \"-Infinity\",\n  \"Rate\": 0.0,\n  \"Plain\": \"Infinity\",\n  \"Samples\": [],\n"
            "  \"History\": [\n    \"NaN\"\n  ],\n  \"Resources\": {},\n  \"#\": 0\n}");
}

// The texts stand for numbers only in number members; anywhere else they stay texts, and other
// texts in number members are still refused.
TEST_F(Serializer, OnlyTheThreeTextsReadAsNumbers) {
  auto read = Slot<MeasureSlot>("Measure");
  // The spelling has to match exactly: "nan" in small letters is refused, and so is an ordinary
  // number in quotes.
  EXPECT_FALSE(serializer.Deserialize(R"({"Amount": "nan"})", *read, false));
  EXPECT_FALSE(serializer.Deserialize(R"({"Plain": "1.5"})", *read, false));
  auto tycoon = Slot<TycoonSlot>("Tycoon");
  ASSERT_TRUE(serializer.Deserialize(R"({"Title": "NaN"})", *tycoon, true));
  EXPECT_EQ(tycoon->Title.Value(), "NaN");
}

TEST_F(Serializer, AFailedSerialisationIsLoggedAndGivesNoBytes) {
  auto slot = Slot<FragileSlot>("Fragile");
  slot->Value.Broken = true;
  // The string starts out filled, so the check below shows that a failure empties it and does not
  // just leave it untouched.
  std::string bytes = "left over";
  EXPECT_FALSE(serializer.Serialize(*slot, bytes, false));
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(log.Of(Engine::LogType::Exception),
            std::vector<std::string>{"Exception 'runtime_error' occurred while serializing Fragile: the value cannot be "
                                     "written, detruncated callstack:"});
  EXPECT_EQ(log.Of(Engine::LogType::Error), std::vector<std::string>{"detruncated end."});
  // The failure leaves nothing behind: the same serializer and slot work again at once, this time
  // in the secure form.
  slot->Value.Broken = false;
  EXPECT_TRUE(serializer.Serialize(*slot, bytes, true));
}

}  // namespace
