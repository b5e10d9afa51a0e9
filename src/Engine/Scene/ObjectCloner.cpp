#include "Engine/Scene/ObjectCloner.h"

#include <unordered_map>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/Scene.h"

namespace Engine {

namespace {

struct ComponentCopy {
  const Component* Source;
  Component* Copy;
  const ComponentRegistry::Entry* Type;
};

struct Cloning {
  ComponentRegistry& registry;
  Logger& logger;
  std::unordered_map<const Object*, Object*> copies;
  std::vector<ComponentCopy> components;

  void Mirror(const GameObject& source, GameObject& copy) {
    copies[&source] = &copy;
    copies[&source.GetTransform()] = &copy.GetTransform();
    Transform& transform = copy.GetTransform();
    transform.SetLocalPosition(source.GetTransform().LocalPosition());
    transform.SetLocalRotation(source.GetTransform().LocalRotation());
    transform.SetLocalScale(source.GetTransform().LocalScale());
    copy.SetLayer(source.GetLayer());
    copy.SetTag(source.GetTag());
    for (std::size_t i = 1; i < source.ComponentCount(); ++i) {
      const Component& component = source.GetComponentAt(i);
      const ComponentRegistry::Entry* type = registry.Find(component);
      if (type == nullptr) {
        logger.LogWarning("Cannot copy component " + std::string(component.TypeName()) + " of \"" + source.GetName() +
                              "\": its type is not registered",
                          &source);
        continue;
      }
      Component& made = type->Create(copy);
      made.SetEnabled(component.IsEnabled());
      copies[&component] = &made;
      components.push_back({&component, &made, type});
    }
    // The count is taken first, so a copy placed inside its own original is not copied again.
    const std::size_t childCount = source.ChildCount();
    for (std::size_t i = 0; i < childCount; ++i) {
      const GameObject& child = source.GetChild(i);
      Mirror(child, copy.CreateChild(child.GetName(), child.ActiveSelf()));
    }
  }
};

}  // namespace

GameObject* ObjectCloner::Clone(const GameObject& original, Scene& scene, Transform* parent) {
  Application& app = original.GetApplication();
  Cloning cloning{app.Components(), app.GetLogger(), {}, {}};
  // Built as an inactive root and moved under parent at the end: nothing wakes half made,
  // and copying an object into its own hierarchy cannot recurse.
  GameObject& root = scene.CreateGameObject(original.GetName(), false);
  cloning.Mirror(original, root);

  // Fields go through JSON: references become indices into targets and come back as the
  // copies (or the originals, for targets outside the copied hierarchy).
  std::vector<const Object*> targets;
  JsonWriteContext writer;
  writer.OnReference = [&targets](const Object& target) {
    targets.push_back(&target);
    return Json(targets.size() - 1);
  };
  for (const ComponentCopy& entry : cloning.components) {
    const Json fields = entry.Type->Write(*entry.Source, writer);
    JsonReadContext reader;
    reader.Assets = &app.Assets();
    reader.OnReference = [&](const Json& value, const std::string&, RefTarget target) {
      const Object* referenced = targets.at(value.get<std::size_t>());
      const auto copy = cloning.copies.find(referenced);
      // Targets came from live Refs, which hand out non-const objects.
      Object& named = copy != cloning.copies.end() ? *copy->second : const_cast<Object&>(*referenced);
      target.Assign(named);
    };
    entry.Type->Read(*entry.Copy, fields, reader);
    for (const JsonProblem& problem : reader.Problems()) {
      app.GetLogger().LogWarning("Copying " + std::string(entry.Type->Name) + " of \"" + original.GetName() +
                                     "\": " + problem.Location + ": " + problem.Message,
                                 &original);
    }
  }

  if (parent != nullptr) root.GetTransform().SetParent(parent, false);
  root.GetScene().InjectHierarchy(root);
  root.SetActive(original.ActiveSelf());
  return &root;
}

}  // namespace Engine
