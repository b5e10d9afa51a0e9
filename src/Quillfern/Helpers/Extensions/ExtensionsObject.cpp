/*
 * Swaps the parenthesised suffix of an engine object's name for another, or just removes it.
 */
#include "Quillfern/Helpers/Extensions/ExtensionsObject.h"

#include <string>

#include "Engine/Text/Format.h"

namespace Quillfern::Helpers::Extensions {

void ExtensionsObject::SetNamePostfix(Engine::Object& object, std::string_view postfix) {
  std::string name = object.GetName();
  if (!name.empty() && name.back() == ')') {
    const std::size_t open = name.rfind('(');
    // For a name such as "(Clone)" open is 0, and cutting there would leave nothing.
    if (open != std::string::npos && open > 0) name.resize(open);
  }
  if (!postfix.empty()) name = Engine::Text::Format("{0}({1})", name, postfix);
  object.SetName(std::move(name));
}

}  // namespace Quillfern::Helpers::Extensions
