#pragma once
// NaN and the infinities in JSON text, which has no numbers for them: they are written as the
// texts "NaN", "Infinity" and "-Infinity" (the spellings the game's own text forms and the
// preference store use), and only these three texts read back as numbers.

#include <cmath>
#include <limits>
#include <string_view>

namespace Engine {

// How a field-table writer puts a NaN or an infinity: as 0 (authored data, where one is a
// mistake), as its text (JSON save files) or as it is (BSON, which has native doubles).
enum class NonFiniteForm { Zero, Text, Native };

// "NaN", "Infinity" or "-Infinity"; value must not be finite.
inline std::string_view NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

// The number one of the three texts stands for; false for any other text.
inline bool ReadNonFiniteText(std::string_view text, double& value) {
  if (text == "NaN") {
    value = std::numeric_limits<double>::quiet_NaN();
  } else if (text == "Infinity") {
    value = std::numeric_limits<double>::infinity();
  } else if (text == "-Infinity") {
    value = -std::numeric_limits<double>::infinity();
  } else {
    return false;
  }
  return true;
}

}  // namespace Engine
