/*
 * Answers which template carries a behaviour by reading the templates' JSON rather than
 * instantiating them. The first TryGet triggers Refresh, which collects the root component types
 * of each listed template through RootTypes, counts them, and then maps the types counted once.
 * Replacing the template list through its setter clears the built flag, so the next TryGet reads
 * the files again.
 */
#include "Core/Modals/ModalsInfo.h"

#include <unordered_map>

#include "Engine/Application.h"
#include "Engine/Object/Transform.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/RectTransform.h"

namespace Core::Modals {

namespace ModalsInfoBuild {

// Placed templates nest at most this deep (the scene reader's own limit).
constexpr int MaxTemplateDepth = 16;

// The registered component types on the template's root object, a placed template's own
// root included, once per occurrence.
void RootTypes(Engine::Application& app, const std::string& name, int depth, std::vector<std::type_index>& out) {
  // Depth starts at 0, so nesting is followed through 17 levels at most; the limit also ends the
  // recursion when a template places itself.
  if (depth > MaxTemplateDepth) return;
  const Engine::SceneManager::TemplateDocument document = app.Scenes().LoadTemplate(name);
  if (document.Document == nullptr || !document.Document->is_object()) return;
  const Engine::Json& root = *document.Document;
  if (const auto placed = root.find("template"); placed != root.end() && placed->is_string()) {
    RootTypes(app, placed->get<std::string>(), depth + 1, out);
  }
  const auto components = root.find("components");
  if (components == root.end() || !components->is_array()) return;
  for (const Engine::Json& entry : *components) {
    if (!entry.is_object()) continue;
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) continue;
    const Engine::ComponentRegistry::Entry* registered = app.Components().Find(type->get<std::string>());
    if (registered == nullptr) continue;
    if (registered->Type == typeid(Engine::Transform) || registered->Type == typeid(Engine::UI::RectTransform)) continue;
    out.push_back(registered->Type);
  }
}

}  // namespace ModalsInfoBuild

bool ModalsInfo::TryGet(std::type_index modalComponentType, std::string& modalTemplate) const {
  if (!built) Refresh();
  const auto found = uniqueBehaviouredModals.find(modalComponentType);
  if (found == uniqueBehaviouredModals.end()) return false;
  // Written only on success; on failure the caller's string keeps its value.
  modalTemplate = found->second;
  return true;
}

void ModalsInfo::Refresh() const {
  built = true;
  std::vector<std::pair<const std::string*, std::vector<std::type_index>>> perTemplate;
  std::unordered_map<std::type_index, int> seen;
  for (const std::string& templateName : modalTemplates) {
    if (templateName.empty()) continue;
    std::vector<std::type_index> types;
    ModalsInfoBuild::RootTypes(GetApplication(), templateName, 0, types);
    // Occurrences are counted, not templates: if B places A at its root and both are listed, A's
    // component counts twice and maps to neither.
    for (const std::type_index type : types) ++seen[type];
    perTemplate.emplace_back(&templateName, std::move(types));
  }
  for (const auto& [templateName, types] : perTemplate) {
    for (const std::type_index type : types) {
      // Runs only after counting is complete, since a later template can still make an earlier
      // type ambiguous.
      if (seen[type] == 1) uniqueBehaviouredModals.insert_or_assign(type, *templateName);
    }
  }
}

}  // namespace Core::Modals
