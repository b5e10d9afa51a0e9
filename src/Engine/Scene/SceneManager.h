#pragma once
// The scenes of one application: loading by name, the active scene, objects kept across
// loads, templates and finding components across every loaded scene.
//
// Files: <ContentDir>/scenes/<Name>.json and <ContentDir>/templates/<Name>.json (format in
// docs/scene-format.md). Names may contain letters, digits, " _-." and "/" between folder
// names; anything else (an absolute path, "..") is refused, so a name from a save file
// cannot reach outside the content folder.
//
// Problems are logged through the application's Logger and name the file and the JSON
// location: an unreadable or malformed file stops its load (error); an unknown component
// type, an unknown field, a bad value or a reference that names nothing is skipped (warning).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

class Application;

enum class LoadSceneMode {
  Single,    // unloads every loaded scene (keeping DontDestroyOnLoad objects) first
  Additive,  // adds the scene beside the loaded ones
};

struct SceneLoadResult {
  std::string Name;
  std::string File;
  bool Loaded = false;
  // Why the load stopped; empty when it loaded.
  std::string Error;
  // What was skipped, one message each (already logged).
  std::vector<std::string> Problems;
};

class SceneManager {
 public:
  explicit SceneManager(Application& application);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  Application& GetApplication() const { return app; }

  // Loads the scene at the end of the current frame (or of the next one when called between
  // frames), so nothing is torn down mid-update. False (and a logged error) when the name
  // cannot name a scene file; the load's own outcome is raised as OnSceneLoaded or
  // OnSceneLoadFailed and kept in LastLoadResult.
  bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at once; only between frames (start-up, tests, tools). During a frame it refuses.
  SceneLoadResult LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // As LoadSceneNow, from the text of a scene file; fileLabel names it in messages.
  SceneLoadResult LoadSceneFromText(std::string_view name, std::string_view text, std::string_view fileLabel,
                                    LoadSceneMode mode = LoadSceneMode::Single);
  bool HasPendingLoad() const { return !pendingLoads.empty(); }
  const SceneLoadResult& LastLoadResult() const { return lastResult; }

  Scene& GetActiveScene() const { return *activeScene; }
  // New objects without a parent go to the active scene.
  void SetActiveScene(Scene& scene);
  // Loaded scenes, in load order (the DontDestroyOnLoad scene is not among them).
  std::size_t SceneCount() const { return scenes.size(); }
  Scene& GetSceneAt(std::size_t index) const { return *scenes[index]; }
  Scene* GetSceneByName(std::string_view name) const;
  // Holds the objects kept across loads.
  Scene& DontDestroyOnLoadScene() const { return *persistentScene; }
  // See Object::DontDestroyOnLoad. Only a root object can be kept; for any other a warning
  // is logged and nothing changes.
  void DontDestroyOnLoad(Object& object);

  // A new object under parent, or a root of the active scene.
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // An instance of a template file; null (and a logged error) when it cannot be read.
  GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
  // The same, with prepare run on the new instance before its scene's scope injects it and
  // before anything of it wakes: a caller that injects it from a scope of its own (a modal's)
  // does so there, and what it injected is not injected again.
  GameObject* Instantiate(std::string_view templateName, Transform* parent,
                          const std::function<void(GameObject& instance)>& prepare);
  // An instance from the text of a template file; fileLabel names it in messages.
  GameObject* InstantiateFromText(std::string_view text, std::string_view fileLabel, Transform* parent = nullptr);
  // See Object::Instantiate.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Template files are read once and kept; this forgets them (after content changed).
  void ClearTemplateCache();

  // Searches every loaded scene and the DontDestroyOnLoad scene.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // A root (or a path below one, "Canvas/Panel") in any loaded scene.
  GameObject* Find(std::string_view path) const;

  Event<Scene&> OnSceneLoaded;
  // Raised after the scene's objects are destroyed, before the Scene itself goes.
  Event<Scene&> OnSceneUnloaded;
  Event<const SceneLoadResult&> OnSceneLoadFailed;

  // The loop calls this at the end of each frame.
  void ApplyPendingLoads();
  // Destroys every scene, with OnDisable/OnDestroy (application shutdown).
  void UnloadAll();

  // A template's parsed document; the reader uses it for templates inside files.
  struct TemplateDocument {
    std::shared_ptr<const Json> Document;
    std::string File;
    std::string Error;  // set when Document is null
  };
  TemplateDocument LoadTemplate(std::string_view name);

  // True when name may name a content file (see the header comment).
  static bool IsValidContentName(std::string_view name);

 private:
  struct PendingLoad {
    std::string Name;
    LoadSceneMode Mode;
  };

  SceneLoadResult Load(std::string_view name, LoadSceneMode mode);
  SceneLoadResult Build(std::string_view name, std::string_view text, std::string_view fileLabel, LoadSceneMode mode);
  SceneLoadResult Fail(SceneLoadResult result);
  GameObject* InstantiateDocument(const Json& document, std::string_view templateName, const std::string& file,
                                  Transform* parent, const std::string& what,
                                  const std::function<void(GameObject&)>* prepare = nullptr);
  bool RefuseDuringFrame(std::string_view what);
  void Unload(Scene& scene);
  void DestroyRoots(Scene& scene);
  Scene& SceneFor(Transform* parent) const;

  Application& app;
  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> persistentScene;
  Scene* activeScene = nullptr;
  std::vector<PendingLoad> pendingLoads;
  std::vector<PendingLoad> applying;
  std::vector<std::pair<std::string, TemplateDocument>> templateCache;
  SceneLoadResult lastResult;
  bool loading = false;
};

template <class T>
T* SceneManager::FindObjectOfType(bool includeInactive) const {
  for (const auto& scene : scenes) {
    if (T* found = scene->FindObjectOfType<T>(includeInactive)) return found;
  }
  return persistentScene->FindObjectOfType<T>(includeInactive);
}

template <class T>
std::vector<T*> SceneManager::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& scene : scenes) scene->FindObjectsOfType(out, includeInactive);
  persistentScene->FindObjectsOfType(out, includeInactive);
  return out;
}

}  // namespace Engine
