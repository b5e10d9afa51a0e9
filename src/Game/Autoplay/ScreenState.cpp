/*
 * Text matching and number reading behind the look-ups on a screen's controls and labels. PathHas,
 * TextHas and LabelText go through ContainsWord and so share its case folding, while FirstNumber
 * turns a shown amount into a value. Nothing here keeps state between calls.
 */
#include "Game/Autoplay/ScreenState.h"

#include <cctype>

namespace Game::Autoplay {

// ASCII letters only, as the C locale's tolower folds them, without its call per byte (the bot
// matches words in every control's path on every look).
constexpr unsigned char FoldedAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

bool ContainsWord(std::string_view haystack, std::string_view word) {
  if (word.empty()) return true;
  if (word.size() > haystack.size()) return false;
  const unsigned char first = FoldedAscii(word[0]);
  // Tries each start where the whole word still fits: a 3-letter word in a 5-letter text gets
  // starts 0, 1 and 2.
  for (std::size_t start = 0; start + word.size() <= haystack.size(); ++start) {
    if (FoldedAscii(haystack[start]) != first) continue;
    std::size_t i = 1;
    while (i < word.size() && FoldedAscii(haystack[start + i]) == FoldedAscii(word[i])) ++i;
    if (i == word.size()) return true;
  }
  return false;
}

std::optional<double> FirstNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == text.size()) return std::nullopt;
  double value = 0;
  double fraction = 0;
  double scale = 1;
  bool inFraction = false;
  // A comma or point counts only before another digit: "1,200" gives 1200, while "5." stops at the
  // point and gives 5.
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (inFraction) {
        scale /= 10;
        fraction += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
    } else if (c == ',' && !inFraction && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      continue;
    } else if (c == '.' && !inFraction && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      inFraction = true;
    } else {
      break;
    }
  }
  value += fraction;
  // The suffix must follow the last digit directly: "1.2K" is 1 + 0.2, then times 1000, so 1200.
  if (i < text.size() && (text[i] == 'K' || text[i] == 'k')) value *= 1e3;
  if (i < text.size() && (text[i] == 'M' || text[i] == 'm')) value *= 1e6;
  return value;
}

std::string_view ScreenControl::Name() const {
  // The returned view points into Path, so it holds only while Path is unchanged.
  const std::string_view path(Path);
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool ScreenControl::PathHas(std::string_view word) const { return ContainsWord(Path, word); }
std::string_view ScreenState::LabelText(std::string_view word) const {
  for (const ScreenLabel& label : Labels) {
    if (ContainsWord(label.Path, word)) return label.Text;
  }
  return {};
}

bool ScreenControl::TextHas(std::string_view word) const { return ContainsWord(Text, word); }

}  // namespace Game::Autoplay
