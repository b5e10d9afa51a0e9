/*
 * Resolves a kind and level to a template name by reading the BattleEntity fields straight from
 * the template JSON, without building an object. A lookup first asks for the descriptions; when
 * none are cached, each listed template is loaded and its chain of root templates followed down to
 * the base, the values then being layered back up. Names and descriptions are parallel lists, so
 * an index in one must mean the same entry in the other.
 */
#include "Game/Battle/Data/BattleEntityObjectsContainer.h"

#include <fmt/format.h>

#include <string_view>

#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneReader.h"
#include "Engine/Serialization/FieldJson.h"
#include "Game/Core/Utils/EnumParser.h"

namespace Game::Battle::Data {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;
using ViewController::EntityType;

namespace BattleEntityTemplates {

constexpr std::string_view ComponentName = "BattleEntity";

// Carried by reference through the whole template chain. Any tells a missing BattleEntity from one
// that authors neither field: the latter counts as found, with kind Unknown and level 0.
struct Found {
  bool Any = false;
  EntityType Type = EntityType::Unknown;
  int Level = 0;
};

// The authored fields of one BattleEntity entry (a component or an override) over what the
// template below it gave.
void Apply(const Engine::Json& fields, Found& found) {
  found.Any = true;
  if (const auto type = fields.find("entityType"); type != fields.end()) {
    // Read into a copy, so a value that does not convert leaves the one inherited from the base.
    EntityType read = found.Type;
    if (Engine::FromJson(*type, read).empty()) found.Type = read;
  }
  if (const auto level = fields.find("level"); level != fields.end()) {
    int read = found.Level;
    if (Engine::FromJson(*level, read).empty()) found.Level = read;
  }
}

// The root object of a template file, following templates placed as the root.
void Describe(Engine::SceneManager& scenes, const Engine::Json& object, Found& found, int depth) {
  if (!object.is_object()) return;
  if (const auto base = object.find("template"); base != object.end() && base->is_string()) {
    // Ends a chain that loops back on itself. The level that hits the limit adds nothing, its
    // overrides and components included, but the levels above it still apply theirs.
    if (depth >= Engine::SceneReader::MaxTemplateDepth) return;
    const auto document = scenes.LoadTemplate(base->get<std::string>());
    // The base is described before this level's overrides, so the outer file has the last word: a
    // base with level 1 under an override with level 2 gives 2.
    if (document.Document != nullptr) Describe(scenes, *document.Document, found, depth + 1);
    if (const auto overrides = object.find("overrides"); overrides != object.end() && overrides->is_object()) {
      for (const auto& [path, fields] : overrides->items()) {
        // Only the key ":BattleEntity", with nothing before the colon, is taken. Applying it also
        // sets Any, so an override counts even when the base could not be loaded.
        if (path == ":" + std::string(ComponentName) && fields.is_object()) Apply(fields, found);
      }
    }
  }
  // A BattleEntity the file adds itself counts only when the template below had none: the
  // object's first one is the one that is found.
  if (const auto components = object.find("components");
      !found.Any && components != object.end() && components->is_array()) {
    for (const auto& component : *components) {
      if (!component.is_object()) continue;
      const auto type = component.find("type");
      if (type != component.end() && type->is_string() && type->get<std::string>() == ComponentName) {
        Apply(component, found);
        break;
      }
    }
  }
}

}  // namespace BattleEntityTemplates

void BattleEntityObjectsContainer::SetBattleEntities(std::vector<std::string> value) {
  battleEntities = std::move(value);
  // The cached descriptions belong to the old names; the next lookup reads the new ones.
  descriptions.reset();
}

const std::vector<std::optional<BattleEntityObjectsContainer::Described>>&
BattleEntityObjectsContainer::Descriptions() {
  if (descriptions) return *descriptions;
  Engine::SceneManager& scenes = GetApplication().Scenes();
  descriptions.emplace();
  for (const std::string& templateName : battleEntities) {
    // An invalid name is never passed to the loader. It gets an empty document instead and joins
    // the failure path below, where the empty error text selects the "not a valid template name"
    // message.
    const auto document = Engine::SceneManager::IsValidContentName(templateName)
                              ? scenes.LoadTemplate(templateName)
                              : Engine::SceneManager::TemplateDocument{};
    BattleEntityTemplates::Found found;
    if (document.Document != nullptr) {
      BattleEntityTemplates::Describe(scenes, *document.Document, found, 0);
      if (!found.Any) {
        Log::TraceWarning(LogTag::Battle, this,
                          "Entity template '" + templateName + "' has no BattleEntity on its root.");
      }
    } else {
      const std::string why = document.Error.empty() ? "not a valid template name" : document.Error;
      Log::TraceWarning(LogTag::Battle, this, "Entity template '" + templateName + "' cannot be read: " + why);
    }
    if (found.Any) {
      descriptions->push_back(Described{found.Type, found.Level});
    } else {
      // The empty place keeps the later entries at the index of their names.
      descriptions->push_back(std::nullopt);
    }
  }
  return *descriptions;
}

const std::string* BattleEntityObjectsContainer::GetEntity(EntityType entityType, int level) {
  const auto& described = Descriptions();
  const std::string* sameType = nullptr;
  for (std::size_t i = 0; i < battleEntities.size(); ++i) {
    if (!described[i] || described[i]->Type != entityType) continue;
    if (described[i]->Level == level) return &battleEntities[i];
    // Remembers only the first entry of the kind. With Spider 1 and Spider 3 listed, asking for
    // Spider 2 passes both, logs the warning and answers Spider 1.
    if (sameType == nullptr) sameType = &battleEntities[i];
  }
  Log::TraceWarning(LogTag::Battle, this,
                    fmt::format("Not found entity '{0}' with level '{1}'. Try get first entity with same type.",
                                Core::Utils::EnumParser::NameOf(entityType), level));
  return sameType;
}

}  // namespace Game::Battle::Data
