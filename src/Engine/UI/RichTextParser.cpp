/*
 * Turns tagged text into styled runs in one pass from left to right. Plain characters gather in a
 * buffer, and an accepted tag flushes that buffer in the style in force before it changes the
 * style or adds a sprite. Open colours and sizes are stacks whose top applies, while bold is a
 * depth count. A refused tag changes nothing, and its characters go into the buffer like other
 * text.
 */
#include "Engine/UI/RichTextParser.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace Engine::UI {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool StartsWithWord(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameWord(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A value as written after '=', without its quotes; nullopt when a quote is left open.
std::optional<std::string_view> Unquote(std::string_view value) {
  value = Trim(value);
  if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
    // A lone quote is both first and last character, so the length test is what refuses it. Spaces
    // inside the quotes are kept, as only the outside was trimmed.
    if (value.size() < 2 || value.back() != value.front()) return std::nullopt;
    return value.substr(1, value.size() - 2);
  }
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<Color> ParseColor(std::string_view value) {
  struct Named {
    std::string_view Name;
    Color Value;
  };
  static constexpr Named names[] = {
      {"black", {0, 0, 0, 1}},       {"blue", {0, 0, 1, 1}},
      {"green", {0, 1, 0, 1}},       {"orange", {1, 128.0f / 255, 0, 1}},
      {"purple", {160.0f / 255, 32.0f / 255, 240.0f / 255, 1}}, {"red", {1, 0, 0, 1}},
      {"white", {1, 1, 1, 1}},       {"yellow", {1, 1, 0, 1}},
  };
  for (const Named& named : names) {
    if (SameWord(value, named.Name)) return named.Value;
  }
  if (value.empty() || value.front() != '#') return std::nullopt;
  const std::string_view digits = value.substr(1);
  // Alpha starts at 1 for the forms that give none.
  float channels[4] = {0, 0, 0, 1};
  if (digits.size() == 3) {
    for (std::size_t i = 0; i < 3; ++i) {
      const int d = HexDigit(digits[i]);
      if (d < 0) return std::nullopt;
      // Times 17 repeats the digit, as 8 becomes 136 (hex 88) and f becomes 255.
      channels[i] = static_cast<float>(d * 17) / 255.0f;
    }
  } else if (digits.size() == 6 || digits.size() == 8) {
    // Six digits fill three channels and leave alpha at 1; eight fill alpha too. The pair 80 gives
    // 128 / 255.
    for (std::size_t i = 0; i * 2 < digits.size(); ++i) {
      const int high = HexDigit(digits[i * 2]);
      const int low = HexDigit(digits[i * 2 + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
  } else {
    return std::nullopt;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

// An absolute size, or a percentage of current.
std::optional<float> ParseSize(std::string_view value, float current) {
  bool percent = false;
  if (!value.empty() && value.back() == '%') {
    percent = true;
    value.remove_suffix(1);
  }
  float number = 0;
  const auto result = std::from_chars(value.data(), value.data() + value.size(), number);
  // The whole value must be a number, so 12px is refused because parsing stops before the end. The
  // finite test is needed because from_chars also accepts inf and nan. A lone % is empty by now
  // and is refused too.
  if (value.empty() || result.ec != std::errc() || result.ptr != value.data() + value.size() ||
      !std::isfinite(number) || number < 0) {
    return std::nullopt;
  }
  // With 20 around it, 50% gives 10.
  return percent ? current * number / 100.0f : number;
}

// Holds the open styles while one text is read. It writes into the caller's vector through a
// reference, so that vector must outlive it.
class Parser {
 public:
  Parser(float baseSize, bool baseBold, std::vector<TextRun>& runs) : out(runs) {
    // The label's own size stays at the bottom of the stack; a closing size tag never pops it, so
    // sizes.back() is always valid.
    sizes.push_back(baseSize);
    boldDepth = baseBold ? 1 : 0;
    baseBoldDepth = boldDepth;
  }

  void Run(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '<') {
        const std::size_t close = text.find('>', i + 1);
        const std::size_t nextOpen = text.find('<', i + 1);
        // A tag must close before the next '<' opens. In "1 < 2 <b>" the first '<' meets another
        // '<' before any '>', so it is kept as a character and the scan still finds <b>.
        if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close) &&
            Apply(text.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      // After a refused tag only its '<' is taken here; the rest follows one character at a time.
      buffer += text[i];
      ++i;
    }
    Flush();
  }

 private:
  bool Apply(std::string_view tag) {
    if (SameWord(tag, "b")) {
      Flush();
      ++boldDepth;
      return true;
    }
    if (SameWord(tag, "/b")) {
      // Bold that comes from the label cannot be closed: in a bold label both depths are 1, so a
      // stray </b> stays as text.
      if (boldDepth <= baseBoldDepth) return false;
      Flush();
      --boldDepth;
      return true;
    }
    if (SameWord(tag, "/color")) {
      if (colors.empty()) return false;
      Flush();
      colors.pop_back();
      return true;
    }
    if (SameWord(tag, "/size")) {
      if (sizes.size() <= 1) return false;
      Flush();
      sizes.pop_back();
      return true;
    }
    if (StartsWithWord(tag, "color=")) {
      const auto value = Unquote(tag.substr(6));
      const auto color = value ? ParseColor(*value) : std::nullopt;
      // The value is checked before the flush and the push, so a bad colour leaves the open styles
      // as they were.
      if (!color) return false;
      Flush();
      colors.push_back(*color);
      return true;
    }
    if (StartsWithWord(tag, "size=")) {
      const auto value = Unquote(tag.substr(5));
      // A percentage is of the innermost open size: from a base of 40, two nested 50% tags give 20
      // and then 10.
      const auto size = value ? ParseSize(*value, sizes.back()) : std::nullopt;
      if (!size) return false;
      Flush();
      sizes.push_back(*size);
      return true;
    }
    if (StartsWithWord(tag, "sprite ")) {
      const std::string_view attribute = Trim(tag.substr(7));
      if (!StartsWithWord(attribute, "name=")) return false;
      const auto name = Unquote(attribute.substr(5));
      if (!name || name->empty()) return false;
      Flush();
      // A sprite takes the size, bold and colour open around it. Being of another kind, it also
      // keeps the text before and after it in separate runs.
      TextRun run = Styled(TextRunKind::Sprite);
      run.Value = std::string(*name);
      out.push_back(std::move(run));
      return true;
    }
    return false;
  }

  TextRun Styled(TextRunKind kind) const {
    TextRun run;
    run.Kind = kind;
    run.Size = sizes.back();
    run.Bold = boldDepth > 0;
    run.HasColor = !colors.empty();
    if (run.HasColor) run.RunColor = colors.back();
    return run;
  }

  // Ends the current stretch of text in the style now open, so it has to run before a tag changes
  // the stacks or the bold depth. An empty buffer adds no run.
  void Flush() {
    if (buffer.empty()) return;
    TextRun run = Styled(TextRunKind::Text);
    // A tag that changed nothing (<b></b>) leaves the text in one run.
    if (!out.empty()) {
      TextRun& last = out.back();
      if (last.Kind == TextRunKind::Text && last.Size == run.Size && last.Bold == run.Bold &&
          last.HasColor == run.HasColor && (!run.HasColor || last.RunColor == run.RunColor)) {
        last.Value += buffer;
        buffer.clear();
        return;
      }
    }
    run.Value = std::move(buffer);
    // A moved-from string has unspecified contents, so it is cleared before more text is gathered.
    buffer.clear();
    out.push_back(std::move(run));
  }

  std::vector<TextRun>& out;
  std::string buffer;
  std::vector<Color> colors;
  std::vector<float> sizes;
  int boldDepth = 0;
  int baseBoldDepth = 0;
};

}  // namespace

void ParseRichText(std::string_view text, float baseSize, bool baseBold, std::vector<TextRun>& out) {
  // Flush may join text to the last run in out, so old runs must be gone first. The text must not
  // point into those runs, as their strings are destroyed here.
  out.clear();
  Parser parser(baseSize, baseBold, out);
  parser.Run(text);
}

}  // namespace Engine::UI
