/*
 * Converts a slot to file bytes and back, with Serialize and Deserialize as guards around Write
 * and Read, which throw on failure. Read takes a secure file through decryption, a structural
 * check and the BSON parser, and a plain one straight through the JSON parser; after that both
 * forms share the path that fills the slot's members. Problems met while filling are gathered and
 * thrown as one SlotDataError, whose trace LogFailure later splits into log lines. The decryption
 * buffer is a member shared by all reads, so two reads must not run on one serializer at the same
 * time.
 */
#include "Quillfern/Persistence/JsonSlotSerializer.h"

#include <cstring>
#include <exception>
#include <vector>

#include "Engine/Log/Logger.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Text/Format.h"
#include "Quillfern/Persistence/NameUtility.h"
#include "Quillfern/Persistence/Slot.h"
#include "Quillfern/Persistence/SlotDataError.h"

namespace Quillfern::Persistence {

namespace {

// Reads four bytes, lowest first: 10 01 00 00 gives 0x10 + 0x100 = 272. The caller must already
// know that four bytes follow at.
std::uint32_t ReadLength(std::string_view data, std::size_t at) {
  std::uint32_t value = 0;
  // The cast through uint8_t keeps a char of 0x80 or more from being sign-extended over the higher
  // bytes.
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[at + i])) << (8 * i);
  return value;
}

// Walks the BSON document at the start of data without recursing and returns its length. The
// structure (lengths, terminators, element types nlohmann reads) is checked here, so the
// recursive reader only ever sees documents of bounded depth.
std::size_t CheckedBsonSize(std::string_view data, int maxDepth) {
  const auto fail = [](const std::string& what) { throw SlotDataError("damaged BSON document: " + what); };
  if (data.size() < 5) fail("shorter than 5 bytes");
  const std::uint32_t total = ReadLength(data, 0);
  if (total < 5 || total > data.size()) fail("its length " + std::to_string(total) + " does not fit the data");
  // A stack of absolute end offsets, one per open document with the innermost last; it takes the
  // place of recursion, and its size is the current depth.
  std::vector<std::size_t> ends{total};
  std::size_t at = 4;
  while (!ends.empty()) {
    const std::size_t end = ends.back();
    if (at >= end) fail("a document is not terminated");
    const auto type = static_cast<std::uint8_t>(data[at++]);
    // Type 0 closes a document and has to be its last byte. For the empty document 05 00 00 00 00,
    // at goes from 4 to 5, which equals its end, and the stack becomes empty.
    if (type == 0) {
      if (at != end) fail("a document ends before its length says");
      ends.pop_back();
      continue;
    }
    // The search runs over the whole buffer, so a zero found at or past end belongs to something
    // outside this document and is refused.
    const std::size_t nameEnd = data.find('\0', at);
    if (nameEnd == std::string_view::npos || nameEnd >= end) fail("an element name is not terminated");
    at = nameEnd + 1;
    // Compares with the space left instead of adding to at, so a huge length cannot overflow. end
    // - at does not wrap, because at moves forward only over bytes already checked.
    const auto need = [&](std::size_t bytes) {
      if (bytes > end - at) fail("an element runs past its document");
    };
    switch (type) {
      case 0x01:  // double
      case 0x11:  // uint64
      case 0x12:  // int64
        need(8);
        at += 8;
        break;
      case 0x10:  // int32
        need(4);
        at += 4;
        break;
      case 0x08:  // boolean
        need(1);
        at += 1;
        break;
      case 0x0A:  // null
        break;
      // The length counts the terminator but not its own four bytes: "hi" has length 3 and takes 7
      // bytes.
      case 0x02: {  // string: length (with its terminator), bytes
        need(4);
        const std::uint32_t length = ReadLength(data, at);
        at += 4;
        if (length < 1) fail("a string has no terminator");
        need(length);
        at += length;
        break;
      }
      case 0x05: {  // binary: length, subtype, bytes
        need(5);
        const std::uint32_t length = ReadLength(data, at);
        at += 5;
        need(length);
        at += length;
        break;
      }
      case 0x03:    // document
      // Here the length includes its own four bytes, so the end is at + length, measured before at
      // steps over them. Since need(length) has passed, the inner document ends within its parent,
      // and the parent resumes right after it.
      case 0x04: {  // array
        need(5);
        const std::uint32_t length = ReadLength(data, at);
        if (length < 5) fail("an embedded document is shorter than 5 bytes");
        need(length);
        // The outer document counts too: with a limit of 128, the 128th level is accepted and the
        // 129th refused.
        if (static_cast<int>(ends.size()) >= maxDepth) fail("nested too deeply");
        ends.push_back(at + length);
        at += 4;
        break;
      }
      default: fail(Engine::Text::Format("unsupported element type {0:x2}", type));
    }
  }
  return total;
}

// The problems that make a file unreadable: keys the slot does not have are not among them.
std::vector<Engine::JsonProblem> Failures(const std::vector<Engine::JsonProblem>& problems) {
  // The test is on the start of the message text, so it must match the reader's wording; otherwise
  // files with extra keys would fail to load.
  std::vector<Engine::JsonProblem> failures;
  for (const auto& problem : problems) {
    if (problem.Message.rfind("unknown field \"", 0) != 0) failures.push_back(problem);
  }
  return failures;
}

// A problem without a location gives its message alone.
std::string Describe(const Engine::JsonProblem& problem) {
  return problem.Location.empty() ? problem.Message : problem.Location + ": " + problem.Message;
}

// Calls Resubscribe when the scope is left, by return or by exception, because a read that fails
// halfway has already changed members. The slot must outlive the guard, and Resubscribe must not
// throw, since it runs in a destructor.
class ResubscribeOnExit {
 public:
  explicit ResubscribeOnExit(Slot& target) : slot(target) {}
  ResubscribeOnExit(const ResubscribeOnExit&) = delete;
  ResubscribeOnExit& operator=(const ResubscribeOnExit&) = delete;
  ~ResubscribeOnExit() { slot.Resubscribe(); }

 private:
  Slot& slot;
};

}  // namespace

JsonSlotSerializer::JsonSlotSerializer(std::string_view securityKey, const SlotCipher::Block& initializationVector,
                                       Engine::Logger& log)
    : cipher(securityKey, initializationVector), logger(log) {}

bool JsonSlotSerializer::Serialize(const Slot& source, std::string& destination, std::optional<bool> secure,
                                   std::string* failure) {
  destination.clear();
  try {
    Write(source, destination, secure.value_or(preferSecure));
    return true;
  } catch (...) {
    // Write may have put the signature byte in before it threw; a partial result must not reach
    // the caller.
    destination.clear();
    if (failure != nullptr) {
      *failure = DescribeFailure("serializing", source, std::current_exception(), nullptr);
    } else {
      LogFailure("serializing", source, std::current_exception());
    }
    return false;
  }
}

bool JsonSlotSerializer::Deserialize(std::string_view source, Slot& destination, bool throwOnError) {
  try {
    Read(source, destination);
    return true;
  } catch (...) {
    // Logged before the rethrow, so a caller that passes throwOnError gets the original exception
    // with its details already in the log.
    LogFailure("deserializing", destination, std::current_exception());
    if (throwOnError) throw;
    return false;
  }
}

// Appends in the secure form and so relies on Serialize having emptied destination. The version is
// set after the members, which keeps it last.
void JsonSlotSerializer::Write(const Slot& source, std::string& destination, bool secure) {
  Engine::Json object = Engine::Json::object();
  Engine::JsonWriteContext context;
  // BSON doubles can hold NaN and infinities; the JSON dump would turn them into null, so there
  // they become texts.
  context.NonFinite = secure ? Engine::NonFiniteForm::Native : Engine::NonFiniteForm::Text;
  source.WriteMembers(object, context);
  object[std::string(Slot::VersionKey)] = source.Version;
  if (secure) {
    std::vector<std::uint8_t> document = Engine::Json::to_bson(object);
    destination += static_cast<char>(SignatureEncryptedBson);
    cipher.Encrypt(std::string_view(reinterpret_cast<const char*>(document.data()), document.size()), destination);
  } else {
    // A text that is not UTF-8 is saved with replacement characters rather than not at all.
    destination = object.dump(2, ' ', false, Engine::Json::error_handler_t::replace);
  }
}

// Whatever throws before the guard below is created leaves the slot untouched.
void JsonSlotSerializer::Read(std::string_view source, Slot& destination) {
  if (source.empty()) throw SlotDataError("the save data is empty");
  const auto signature = static_cast<std::uint8_t>(source.front());
  Engine::Json parsed;
  if (signature == SignatureEncryptedBson) {
    cipher.Decrypt(source.substr(1), plain);
    // The parser gets exactly this many bytes, as it refuses input after the document. A 37-byte
    // document is filled up to 48: the 11 bytes left over must be zeros, and 16 or more would mean
    // a surplus block.
    const std::size_t size = CheckedBsonSize(plain, MaxDepth);
    // Only the zero fill of the last block may follow the document.
    if (plain.size() - size >= SlotCipher::BlockSize ||
        plain.find_first_not_of('\0', size) != std::string::npos) {
      throw SlotDataError("damaged BSON document: bytes after its end");
    }
    parsed = Engine::Json::from_bson(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(size));
  } else if (signature == SignatureJson) {
    parsed = Engine::Json::parse(source);
  } else {
    throw SlotDataError(Engine::Text::Format("Unknown signature {0:x2}", signature));
  }
  if (!parsed.is_object()) throw SlotDataError("the save data is not an object");

  const ResubscribeOnExit resubscribe(destination);
  Engine::JsonReadContext context;
  context.AcceptNonFinite = true;
  // A missing or null version leaves the slot's own value in place.
  if (const auto version = parsed.find(Slot::VersionKey); version != parsed.end() && !version->is_null()) {
    auto scope = context.Member(Slot::VersionKey);
    Engine::ReadJson(*version, destination.Version, context);
  }
  destination.ReadMembers(parsed, context);
  // Problems are collected rather than thrown one by one, so the log can name every bad member of
  // a file at once.
  const auto failures = Failures(context.Problems());
  if (!failures.empty()) {
    std::string trace;
    for (const auto& failure : failures) trace += " at " + Describe(failure);
    throw SlotDataError(Describe(failures.front()), std::move(trace));
  }
}

// Rethrows the failure to learn its type. Just SlotDataError carries a trace; something not
// derived from std::exception is reported as "unknown" with an empty message.
std::string JsonSlotSerializer::DescribeFailure(std::string_view action, const Slot& slot, std::exception_ptr failure,
                                                std::string* trace) {
  std::string typeName = "unknown";
  std::string message;
  try {
    std::rethrow_exception(failure);
  } catch (const SlotDataError& error) {
    typeName = NameUtility::TypeName(typeid(error));
    message = error.what();
    if (trace != nullptr) *trace = error.Trace();
  } catch (const std::exception& error) {
    typeName = NameUtility::TypeName(typeid(error));
    message = error.what();
  } catch (...) {
  }
  return Engine::Text::Format("Exception '{0}' occurred while {1} {2}: {3}", typeName, action, slot.Name, message);
}

// Splits the trace at " at ": " at Gold: bad at Home: worse" gives "Gold: bad" and "Home: worse".
// The empty piece before the first separator is skipped, and an empty trace logs no pieces.
void JsonSlotSerializer::LogFailure(std::string_view action, const Slot& slot, std::exception_ptr failure) {
  std::string trace;
  logger.LogException(DescribeFailure(action, slot, failure, &trace) + ", detruncated callstack:");
  constexpr std::string_view separator = " at ";
  std::size_t at = 0;
  while (at <= trace.size()) {
    const std::size_t next = trace.find(separator, at);
    const std::size_t end = next == std::string::npos ? trace.size() : next;
    if (end > at) logger.LogError(Engine::Text::Format("detruncated at {0}", std::string_view(trace).substr(at, end - at)));
    if (next == std::string::npos) break;
    at = next + separator.size();
  }
  logger.LogError("detruncated end.");
}

}  // namespace Quillfern::Persistence
