#pragma once
// Composite formats with positional arguments, as the game's texts and messages are written:
// "{0}: {1}", "{0:x2}", "{1:F2}", "{0,5}", "{0,-5:F1}", "{{" and "}}" for literal braces.
//
// A format item is "{" index [" "*] ["," " "* ["-"] width " "*] [":" format] "}": the index and
// the width are decimal digits below 1000000, the format runs to the next "}" and may not
// contain "{". The width pads with blanks to that many UTF-16 units (the runtime's string
// length), on the left, or on the right when negative. An argument may be used any number of
// times or not at all.
//
// Formats are often data, so every mistake is a FormatError that names the problem and its
// byte position: Syntax for a lone "}" or "{", an unclosed item or a stray character,
// IndexOutOfRange for an index without an argument, ValueFormat for a format that the value
// does not know. Nothing is written on error.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "Engine/Text/FormatError.h"
#include "Engine/Text/NumberFormat.h"
#include "Engine/Text/ToText.h"

namespace Engine::Text {

class FormatArg;

namespace Detail {

template <class T>
concept BuiltinFormatArg = std::is_arithmetic_v<T> || std::convertible_to<const T&, std::string_view> ||
                           std::same_as<T, std::nullptr_t> || std::same_as<T, FormatArg> ||
                           std::is_pointer_v<T> || std::is_array_v<T>;

}  // namespace Detail

// One argument of a composite format: a view of the value, valid as long as the value is.
// A default-constructed argument is null and shows as nothing, like a missing object.
class FormatArg {
 public:
  using AppendFunction = void (*)(std::string& out, const void* value, std::string_view format);

  constexpr FormatArg() noexcept = default;
  FormatArg(std::nullptr_t) noexcept {}

  template <std::same_as<bool> B>
  FormatArg(B value) noexcept : kind(Kind::Bool) {
    data.boolean = value;
  }
  FormatArg(char value) noexcept : kind(Kind::Char) { data.character = value; }
  template <FormattableInteger T>
  FormatArg(T value) noexcept : byteWidth(static_cast<std::uint8_t>(sizeof(T))) {
    if constexpr (std::is_signed_v<T>) {
      kind = Kind::Signed;
      data.signedValue = value;
    } else {
      kind = Kind::Unsigned;
      data.unsignedValue = value;
    }
  }
  FormatArg(float value) noexcept : kind(Kind::Float) { data.single = value; }
  FormatArg(double value) noexcept : kind(Kind::Double) { data.real = value; }
  FormatArg(std::string_view value) noexcept : kind(Kind::String) {
    data.text = {value.data(), value.size()};
  }
  FormatArg(const std::string& value) noexcept : FormatArg(std::string_view(value)) {}
  // A null C string shows as nothing.
  FormatArg(const char* value) noexcept {
    if (value != nullptr) *this = FormatArg(std::string_view(value));
  }

  // Any other type with a text form (see ToText.h).
  template <class T>
    requires(!Detail::BuiltinFormatArg<T> && (Detail::HasToText<T> || Detail::HasFormattedToText<T>))
  FormatArg(const T& value) noexcept : kind(Kind::Custom) {
    data.custom = {&value, [](std::string& out, const void* object, std::string_view format) {
                     AppendText(out, *static_cast<const T*>(object), format);
                   }};
  }

  bool IsNull() const { return kind == Kind::Null; }

  // Appends the argument's text under `format` (empty for none). Throws FormatError
  // (ValueFormat) when the value does not know the format.
  void AppendTo(std::string& out, std::string_view format) const;

 private:
  enum class Kind : std::uint8_t { Null, Bool, Char, Signed, Unsigned, Float, Double, String, Custom };
  struct TextView {
    const char* Data;
    std::size_t Size;
  };
  struct CustomView {
    const void* Value;
    AppendFunction Append;
  };
  union Data {
    bool boolean;
    char character;
    std::int64_t signedValue;
    std::uint64_t unsignedValue;
    float single;
    double real;
    TextView text;
    CustomView custom;
  };

  Kind kind = Kind::Null;
  std::uint8_t byteWidth = 0;
  Data data{};
};

// Appends `format` with its items replaced by the arguments' texts. Throws FormatError; on
// error `out` is left as it was.
void AppendFormatArgs(std::string& out, std::string_view format, std::span<const FormatArg> args);
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);
// The same, returning the error instead of throwing it; `out` is unchanged on error.
std::optional<FormatError> TryAppendFormatArgs(std::string& out, std::string_view format,
                                               std::span<const FormatArg> args);

template <class... Args>
void AppendFormat(std::string& out, std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  AppendFormatArgs(out, format, list);
}

// Format("{0} +{1}", "coin", 10) == "coin +10".
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatArgs(format, list);
}

}  // namespace Engine::Text
