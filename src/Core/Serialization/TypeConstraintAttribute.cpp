/*
 * Decides whether a registered type fits a constraint, and gives constraints a hash and a readable
 * text. Match applies the base, the abstract rule and the pattern in turn, and the pattern loses
 * its insignificant blanks before it is compiled.
 */
#include "Core/Serialization/TypeConstraintAttribute.h"

#include <functional>
#include <regex>

#include "Core/Logger/Log.h"

namespace Core::Serialization {

namespace TypeConstraintPattern {

// The pattern with its blanks dropped, except escaped ones and those inside [...].
std::string WithoutBlanks(const std::string& pattern) {
  std::string out;
  bool inClass = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      out += c;
      out += pattern[++i];
      continue;
    }
    if (c == '[') inClass = true;
    if (c == ']') inClass = false;
    if (!inClass && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) continue;
    out += c;
  }
  return out;
}

}  // namespace TypeConstraintPattern

// Null never matches, and an empty pattern accepts whatever passed the earlier checks. The
// expression is compiled again on each call.
bool TypeConstraintAttribute::Match(const TypeInfo* typeToCheck) const {
  if (typeToCheck == nullptr) return false;
  if (BaseType && !typeToCheck->IsAssignableTo(*BaseType)) return false;
  if (!AllowAbstract && typeToCheck->IsAbstract) return false;
  if (Pattern.empty()) return true;
  try {
    const std::regex expression(TypeConstraintPattern::WithoutBlanks(Pattern),
                                std::regex::ECMAScript | std::regex::icase);
    // A search, not a full match: "Canvas" accepts "Core.Modals.UI.CanvasModal" without wildcards.
    return std::regex_search(typeToCheck->FullName, expression);
  } catch (const std::regex_error& failure) {
    // An authored pattern that is no expression matches nothing.
    Logger::Log::TraceError(Logger::LogTag::Common, "Bad type pattern '" + Pattern + "': " + failure.what());
    return false;
  }
}

// Built from the same two fields that Equals compares, so equal constraints hash alike.
std::size_t TypeConstraintAttribute::GetHashCode() const {
  const std::size_t base = BaseType ? std::hash<std::type_index>{}(*BaseType) : 0;
  return base * 31 + std::hash<std::string>{}(Pattern);
}

std::string TypeConstraintAttribute::ToString() const {
  std::string text = "TypeConstraint=[";
  if (BaseType) text += "BaseType=" + TypeRegistry::FullNameOf(*BaseType) + " ";
  if (!Pattern.empty()) text += "Pattern=" + Pattern + " ";
  text += AllowAbstract ? "Abstract" : "Concrete";
  return text + "]";
}

}  // namespace Core::Serialization
