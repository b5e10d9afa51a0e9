/*
 * Fills composite formats such as "{0,8:X}" with type-tagged arguments. The parser makes one pass
 * over the format, copying literal text and handing each item to its argument, which appends
 * straight to the shared output; padding is then added around what was appended. Errors raised by
 * an argument are thrown again with the position of the item in the whole format. The entry points
 * differ in what a failure leaves behind: appending restores the caller's string, and the Try form
 * also returns the error instead of throwing it.
 */
#include "Engine/Text/Format.h"

namespace Engine::Text {
namespace {

// The runtime's limits for an argument index and an alignment width.
constexpr std::size_t IndexLimit = 1'000'000;
constexpr std::size_t WidthLimit = 1'000'000;
// Error messages quote at most this much of the format.
constexpr std::size_t QuotedFormatLimit = 80;

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quoted(std::string_view format) {
  std::string text = "\"";
  if (format.size() > QuotedFormatLimit) {
    text.append(format.substr(0, QuotedFormatLimit));
    text += "...";
  } else {
    text.append(format);
  }
  text += '"';
  return text;
}

// Bytes outside printable ASCII are shown in hex, as in "byte 0xc3", so a single byte of a longer
// UTF-8 character never lands in a message by itself.
std::string DescribeChar(char c) {
  if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
    static constexpr char Hex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    return std::string("byte 0x") + Hex[byte >> 4] + Hex[byte & 0xF];
  }
  return std::string("'") + c + "'";
}

// Length in UTF-16 units, the runtime's string length, which alignment widths count.
std::size_t Utf16Length(std::string_view text) {
  // Expects UTF-8. A two-byte "é" counts 1; a four-byte emoji counts 2, both from its first byte.
  std::size_t length = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++length;  // not a continuation byte
    if (byte >= 0xF0) ++length;           // outside the basic plane: a surrogate pair
  }
  return length;
}

class CompositeParser {
 public:
  CompositeParser(std::string& output, std::string_view composite, std::span<const FormatArg> arguments)
      : out(output), format(composite), args(arguments) {}

  void Run() {
    // pos only moves forward and is always the next unread character. "{{0}}" gives "{0}": each
    // doubled brace writes one brace, and the 0 between them is plain text.
    while (pos < format.size()) {
      const auto brace = format.find_first_of("{}", pos);
      if (brace == std::string_view::npos) {
        out.append(format.substr(pos));
        return;
      }
      out.append(format.substr(pos, brace - pos));
      pos = brace + 1;
      const bool doubled = pos < format.size() && format[pos] == format[brace];
      if (doubled) {
        out += format[brace];
        ++pos;
      } else if (format[brace] == '}') {
        Fail(FormatErrorKind::Syntax, brace, "unexpected '}' (a literal brace is written '}}')");
      } else {
        FormatItem(brace);
      }
    }
  }

 private:
  [[noreturn]] void Fail(FormatErrorKind kind, std::size_t at, const std::string& problem) const {
    throw FormatError(kind, "Bad format string " + Quoted(format) + " at position " + std::to_string(at) + ": " + problem,
                      at);
  }

  // The character at pos; the item must not end before its closing brace.
  char Current(std::size_t itemStart) const {
    if (pos >= format.size()) {
      Fail(FormatErrorKind::Syntax, itemStart, "the format item is not closed with '}'");
    }
    return format[pos];
  }

  char Advance(std::size_t itemStart) {
    ++pos;
    return Current(itemStart);
  }

  // Starts at a digit and leaves pos on the first character after the number.
  std::size_t ReadNumber(std::size_t itemStart, std::size_t limit, const char* what) {
    char ch = Current(itemStart);
    if (!IsAsciiDigit(ch)) {
      Fail(FormatErrorKind::Syntax, pos, std::string("expected ") + what + " (a digit), found " + DescribeChar(ch));
    }
    std::size_t value = 0;
    do {
      // The loop stops once value reaches the limit, so with a limit of 1000000 it can get no
      // higher than 9999999 and cannot overflow. 999999 is the largest number accepted.
      value = value * 10 + static_cast<std::size_t>(ch - '0');
      ch = Advance(itemStart);
    } while (IsAsciiDigit(ch) && value < limit);
    if (value >= limit || IsAsciiDigit(ch)) {
      Fail(FormatErrorKind::Syntax, pos, std::string(what) + " is too large (limit " + std::to_string(limit - 1) + ")");
    }
    return value;
  }

  void SkipBlanks(std::size_t itemStart) {
    while (Current(itemStart) == ' ') ++pos;
  }

  // On entry pos is just after the opening brace; on return it is just after the closing one.
  // Blanks may follow the index and surround the width, but "{ 0}" and a blank after the minus
  // sign are refused.
  void FormatItem(std::size_t itemStart) {
    const std::size_t index = ReadNumber(itemStart, IndexLimit, "an argument index");
    SkipBlanks(itemStart);

    std::size_t width = 0;
    bool leftAligned = false;
    if (Current(itemStart) == ',') {
      ++pos;
      SkipBlanks(itemStart);
      if (Current(itemStart) == '-') {
        leftAligned = true;
        ++pos;
      }
      width = ReadNumber(itemStart, WidthLimit, "an alignment width");
      SkipBlanks(itemStart);
    }

    std::string_view itemFormat;
    const char ch = Current(itemStart);
    if (ch != '}') {
      if (ch != ':') {
        Fail(FormatErrorKind::Syntax, pos, "unexpected " + DescribeChar(ch) + " in the format item at " +
                                               std::to_string(itemStart) + " (expected ',', ':' or '}')");
      }
      const std::size_t start = ++pos;
      // The first '}' ends the item, so "{0:X}}}" is the item format X followed by a literal
      // brace. Blanks after the colon belong to the item format.
      while (true) {
        const char c = Current(itemStart);
        if (c == '}') break;
        if (c == '{') {
          Fail(FormatErrorKind::Syntax, pos,
               "'{' inside the format item at " + std::to_string(itemStart) + " (braces are not allowed there)");
        }
        ++pos;
      }
      itemFormat = format.substr(start, pos - start);
    }
    ++pos;  // the closing brace

    // Checked after the whole item is read, so a syntax error in the item is reported ahead of a
    // bad index.
    if (index >= args.size()) {
      Fail(FormatErrorKind::IndexOutOfRange, itemStart,
           "argument index " + std::to_string(index) + " is out of range (" + std::to_string(args.size()) +
               (args.size() == 1 ? " argument given)" : " arguments given)"));
    }

    // Marks where this argument's text begins, so that only that text is measured and padded.
    const std::size_t start = out.size();
    try {
      args[index].AppendTo(out, itemFormat);
    } catch (const FormatError& error) {
      // Keeps the kind of the inner error but adds the whole format and the item's position, which
      // the argument does not know.
      Fail(error.Kind(), itemStart, error.what());
    }
    const std::size_t length = Utf16Length(std::string_view(out).substr(start));
    // The width is a minimum and longer text is not cut. "ab" in "{0,5}" gets three blanks in
    // front, in "{0,-5}" three behind.
    if (length < width) {
      const std::size_t padding = width - length;
      if (leftAligned) {
        out.append(padding, ' ');
      } else {
        out.insert(start, padding, ' ');
      }
    }
  }

  std::string& out;
  // Views of the caller's data, which must stay alive until Run returns.
  std::string_view format;
  std::span<const FormatArg> args;
  std::size_t pos = 0;
};

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view format) const {
  // Null, Bool, Char and String ignore the item format. A null writes nothing, but its item is
  // still padded to the width.
  switch (kind) {
    case Kind::Null:
      return;
    case Kind::Bool:
      out += data.boolean ? "True" : "False";
      return;
    case Kind::Char:
      out += data.character;
      return;
    case Kind::Signed:
      AppendSignedInteger(out, data.signedValue, byteWidth, format);
      return;
    case Kind::Unsigned:
      AppendUnsignedInteger(out, data.unsignedValue, byteWidth, format);
      return;
    case Kind::Float:
      AppendNumber(out, data.single, format);
      return;
    case Kind::Double:
      AppendNumber(out, data.real, format);
      return;
    case Kind::String:
      out.append(data.text.Data, data.text.Size);
      return;
    case Kind::Custom:
      data.custom.Append(out, data.custom.Value, format);
      return;
  }
}

void AppendFormatArgs(std::string& out, std::string_view format, std::span<const FormatArg> args) {
  const std::size_t size = out.size();
  try {
    CompositeParser(out, format, args).Run();
  } catch (...) {
    // Items are written to out as they are parsed, so a late error would leave half a text behind.
    // Cutting back to the old size removes it for any exception, not just FormatError.
    out.resize(size);
    throw;
  }
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  // No rollback is needed here, since a throw discards the local string.
  CompositeParser(out, format, args).Run();
  return out;
}

std::optional<FormatError> TryAppendFormatArgs(std::string& out, std::string_view format,
                                               std::span<const FormatArg> args) {
  // Only FormatError becomes a return value; other exceptions, such as a failed allocation, still
  // reach the caller. In both cases out has its old content again.
  try {
    AppendFormatArgs(out, format, args);
  } catch (const FormatError& error) {
    return error;
  }
  return std::nullopt;
}

}  // namespace Engine::Text
