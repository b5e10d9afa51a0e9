#pragma once
// Builds objects from scene and template documents (format: docs/scene-format.md). Used by
// the SceneManager; one reader per load or instantiation:
//   ReadScene / ReadTemplate  create the objects, held inactive
//   ResolveReferences         fills Ref fields from their paths, once every object exists
//   Activate                  releases the held roots (Awake, OnEnable)
// Problems are collected as "<file>: <location>: <message>" and logged as warnings.

#include <string>
#include <string_view>
#include <vector>

#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

class Application;
class Component;
class GameObject;
class Scene;

class SceneReader {
 public:
  static constexpr int MaxDepth = 64;
  static constexpr int MaxTemplateDepth = 16;

  explicit SceneReader(Application& application);

  // Parses the text of a scene or template file; // and /* */ comments are allowed. On
  // failure error reads "<file>: malformed JSON: <where and what>".
  static bool Parse(std::string_view text, std::string_view file, Json& document, std::string& error);
  // False (with error) when the document is not a scene: the load must stop.
  static bool CheckScene(const Json& document, std::string_view file, std::string& error);

  void ReadScene(const Json& document, const std::string& file, Scene& scene);
  // Null (with Error()) when the document is not a template. templateName may be empty
  // for text that does not come from a template file.
  GameObject* ReadTemplate(const Json& document, std::string_view templateName, const std::string& file, Scene& scene,
                           GameObject* parent);
  void ResolveReferences();
  void Activate();

  const std::string& Error() const { return error; }
  const std::vector<std::string>& Problems() const { return problems; }

  // Splits "Canvas/Panel:ButtonView" into the object path and the component type name.
  static void SplitPath(std::string_view path, std::string_view& objectPath, std::string_view& typeName);
  // The first component of the object whose registered type (or a base of it) has typeName;
  // "Transform" names the Transform.
  Component* FindComponent(const GameObject& object, std::string_view typeName) const;

 private:
  // Where the paths of a file's references start: a scene's roots or a template's root.
  struct Scope {
    Scene* SceneRoots = nullptr;
    GameObject* Root = nullptr;
  };
  struct Frame {
    std::string File;
    Scope RefScope;
    Scene* Landing = nullptr;  // where "/Path" references look
  };
  struct PendingRef {
    std::string File;
    std::string Location;
    Scope RefScope;
    Scene* Landing;
    Json Value;
    RefTarget Target;
  };
  struct Held {
    Ref<GameObject> Object;
    bool Active;
  };

  GameObject* BuildNode(const Json& node, Frame frame, const std::string& location, Scene& scene, GameObject* parent,
                        bool hold, int depth, bool scopeRoot);
  GameObject* BuildInstance(const std::string& templateName, const Frame& frame, const std::string& location,
                            Scene& scene, GameObject* parent, bool hold, int depth);
  void FillNode(GameObject& object, const Json& node, const Frame& frame, const std::string& location, Scene& scene,
                int depth, bool instance);
  void ReadTransform(GameObject& object, const Json& value, const Frame& frame, const std::string& location);
  void ReadLayerOrTag(GameObject& object, std::string_view key, const Json& value, const Frame& frame,
                      const std::string& location);
  void AddComponent(GameObject& object, const Json& entry, const Frame& frame, const std::string& location);
  void ReadComponentFields(Component& component, const Json& fields, const Frame& frame, const std::string& location);
  void ApplyOverrides(GameObject& root, const Json& overrides, const Frame& frame, const std::string& location);
  // How the files name the type a reference wants.
  std::string RefTypeName(const std::type_info& type) const;
  void Problem(const std::string& file, const std::string& location, const std::string& message);

  Application& app;
  std::vector<PendingRef> refs;
  std::vector<Held> held;
  std::vector<std::string> templateStack;
  std::vector<std::string> problems;
  std::string error;
};

}  // namespace Engine
