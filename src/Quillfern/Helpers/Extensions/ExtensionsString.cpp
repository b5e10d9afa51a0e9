/*
 * Walks UTF-8 text one code point at a time through a single utf8proc-based decoder, so trimming,
 * case mapping and comparison agree on where characters begin. A byte that does not decode is a
 * step of its own: mapping copies it, trimming stops at it, and comparison matches it only with
 * the same byte.
 */
#include "Quillfern/Helpers/Extensions/ExtensionsString.h"

#include <utf8proc.h>

namespace Quillfern::Helpers::Extensions {

namespace {

// The code point at text[at] and its length in bytes; an invalid byte reads as itself with
// length 1 and codepoint -1.
utf8proc_int32_t Next(std::string_view text, std::size_t at, std::size_t& length) {
  utf8proc_int32_t codepoint = -1;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at);
  const utf8proc_ssize_t read = utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size() - at), &codepoint);
  // utf8proc signals malformed input with a negative count; a length of 1 instead lets callers
  // step past the byte and carry on.
  if (read <= 0) {
    length = 1;
    return -1;
  }
  length = static_cast<std::size_t>(read);
  return codepoint;
}

template <class Map>
std::string MapEach(std::string_view text, Map map) {
  std::string out;
  // The input size is only a first guess, since a mapped letter may take more or fewer bytes than
  // the original.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    const utf8proc_int32_t codepoint = Next(text, at, length);
    if (codepoint < 0) {
      out.push_back(text[at]);
    } else {
      // Four bytes is the longest UTF-8 encoding of a code point.
      utf8proc_uint8_t encoded[4];
      const utf8proc_ssize_t size = utf8proc_encode_char(map(codepoint), encoded);
      out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(size));
    }
    at += length;
  }
  return out;
}

}  // namespace

std::string ExtensionsString::ToUpperFirstInvariant(std::string_view text) {
  if (text.empty()) return {};
  std::size_t length = 0;
  Next(text, 0, length);
  // For "ёж" length is 2, so only the two bytes of "ё" are mapped.
  std::string out = ToUpperInvariant(text.substr(0, length));
  out.append(text.substr(length));
  return out;
}

bool ExtensionsString::IsWhiteSpace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      // The typographic spaces; the zero-width space U+200B just after them does not count.
      return c >= 0x2000 && c <= 0x200A;
  }
}

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view ExtensionsString::Trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t length = 0;
    const utf8proc_int32_t codepoint = Next(text, begin, length);
    if (codepoint < 0 || !IsWhiteSpace(static_cast<char32_t>(codepoint))) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the start of the last code point (continuation bytes are 10xxxxxx).
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && end - start < 4) --start;
    std::size_t length = 0;
    const utf8proc_int32_t codepoint = Next(text, start, length);
    // A character that ends before end has stray continuation bytes behind it. In "a" + space +
    // 0x80 the step back reaches the space, but 1 + 1 is not 3, so trimming stops and the byte is
    // kept.
    if (codepoint < 0 || start + length != end || !IsWhiteSpace(static_cast<char32_t>(codepoint))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

bool ExtensionsString::IsBlank(std::string_view text) { return Trim(text).empty(); }

std::string ExtensionsString::ToLowerInvariant(std::string_view text) {
  return MapEach(text, [](utf8proc_int32_t c) { return utf8proc_tolower(c); });
}

std::string ExtensionsString::ToUpperInvariant(std::string_view text) {
  return MapEach(text, [](utf8proc_int32_t c) { return utf8proc_toupper(c); });
}

bool ExtensionsString::EqualsIgnoreCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    std::size_t la = 0;
    std::size_t lb = 0;
    const utf8proc_int32_t ca = Next(a, i, la);
    const utf8proc_int32_t cb = Next(b, j, lb);
    if (ca < 0 || cb < 0) {
      if (ca >= 0 || cb >= 0 || a[i] != b[j]) return false;
    } else if (utf8proc_tolower(ca) != utf8proc_tolower(cb)) {
      return false;
    }
    // Each side advances by its own length, because two cases of one letter can differ in size:
    // "ẞ" takes three bytes and "ß" two. For the same reason the sizes are not compared up front.
    i += la;
    j += lb;
  }
  return i == a.size() && j == b.size();
}

}  // namespace Quillfern::Helpers::Extensions
