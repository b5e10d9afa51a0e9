/*
 * Turns scene and template files into live objects and controls when scenes come and go. Queued
 * and immediate loads share one path: the name is checked, the file read and the JSON parsed
 * before any loaded scene is touched, so a refused file leaves the current scenes standing. Only
 * then is the new scene added, the old ones torn down if asked, and the new objects read, linked
 * and woken, in that order. Templates follow the same read, link and wake steps, with injection
 * before the wake. Outside a teardown or replacement, activeScene points into scenes.
 */
#include "Engine/Scene/SceneManager.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "Engine/Application.h"
#include "Engine/Scene/ObjectCloner.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/SceneReader.h"

namespace Engine {

namespace {

// Comes to 33554432 bytes; a file of exactly that size is still accepted.
constexpr std::uintmax_t MaxContentFileSize = 32u * 1024u * 1024u;

// Returns false with error set to a message that starts with label; text is written only once the
// checks on type and size have passed.
bool ReadContentFile(const std::filesystem::path& path, const std::string& label, std::string& text,
                     std::string& error) {
  std::error_code code;
  const auto status = std::filesystem::status(path, code);
  // Tested before code, because a missing file may set code as well and would then get the
  // system's wording instead of this message.
  if (status.type() == std::filesystem::file_type::not_found) {
    error = label + ": cannot read the file: it does not exist";
    return false;
  }
  if (code) {
    error = label + ": cannot read the file: " + code.message();
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = label + ": cannot read the file: it is not a regular file";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code) {
    error = label + ": cannot read the file: " + code.message();
    return false;
  }
  if (size > MaxContentFileSize) {
    error = label + ": cannot read the file: it is larger than " + std::to_string(MaxContentFileSize) + " bytes";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = label + ": cannot read the file: it cannot be opened";
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = label + ": cannot read the file: a read error occurred";
    return false;
  }
  return true;
}

}  // namespace

// The persistent scene is kept outside scenes, so a Single load, which empties that list, does not
// reach it. Plain new is used because Scene's constructor is private and open to this class as a
// friend, which make_unique is not.
SceneManager::SceneManager(Application& application)
    : app(application), persistentScene(new Scene(application, "DontDestroyOnLoad", "")) {
  // There is always an active scene, so objects made before any load have a home.
  scenes.push_back(std::unique_ptr<Scene>(new Scene(application, "Untitled", "")));
  activeScene = scenes.back().get();
}

// Roots are destroyed here, while the members still exist, because OnDisable and OnDestroy may
// call back into the manager. Kept objects go last, so they outlive those of the loaded scenes.
// OnSceneUnloaded is not raised.
SceneManager::~SceneManager() {
  for (auto& scene : scenes) DestroyRoots(*scene);
  DestroyRoots(*persistentScene);
}

bool SceneManager::IsValidContentName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "ui/" the second pass starts at 3,
  // equal to the size, finds an empty part and refuses the name. A leading or doubled slash gives
  // an empty part in the same way.
  while (start <= name.size()) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    // Only whole parts of "." or ".." are refused; dots inside a part, as in "level..1", pass.
    if (part.empty() || part == "." || part == ".." || part.front() == ' ' || part.back() == ' ') return false;
    for (const char c : part) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      if (!letter && c != '_' && c != '-' && c != '.' && c != ' ') return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// True means only that the load is queued. The file is not looked at until ApplyPendingLoads, so a
// missing one shows up later as a failed load.
bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (!IsValidContentName(name)) {
    app.GetLogger().LogError("Cannot load scene \"" + std::string(name) + "\": not a valid scene name");
    return false;
  }
  pendingLoads.push_back({std::string(name), mode});
  return true;
}

SceneLoadResult SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
  // A refusal goes to the log and the caller only; LastLoadResult and OnSceneLoadFailed are left
  // alone, unlike a failure inside Load.
  if (RefuseDuringFrame("LoadSceneNow")) {
    SceneLoadResult refused;
    refused.Name = name;
    refused.Error = "LoadSceneNow cannot run during a frame or another load";
    return refused;
  }
  return Load(name, mode);
}

SceneLoadResult SceneManager::LoadSceneFromText(std::string_view name, std::string_view text,
                                                std::string_view fileLabel, LoadSceneMode mode) {
  if (RefuseDuringFrame("LoadSceneFromText")) {
    SceneLoadResult refused;
    refused.Name = name;
    refused.File = fileLabel;
    refused.Error = "LoadSceneFromText cannot run during a frame or another load";
    return refused;
  }
  return Build(name, text, fileLabel, mode);
}

// True means the caller must stop. The loading flag covers what InFrame does not: a load started
// between frames whose callbacks, such as OnDestroy or an OnSceneLoaded handler, ask for another
// immediate load.
bool SceneManager::RefuseDuringFrame(std::string_view what) {
  if (!app.Loop().InFrame() && !loading) return false;
  app.GetLogger().LogError(std::string(what) +
                           " cannot run during a frame or another load (it would tear down objects that are "
                           "running); use LoadScene");
  return true;
}

void SceneManager::ApplyPendingLoads() {
  if (pendingLoads.empty()) return;
  // Loads asked for while these run (by Awake, say) wait for the next frame.
  applying.swap(pendingLoads);
  // Loads run in the order they were asked for, and a failed one does not stop the rest. Single
  // "A" then Additive "B" leaves both loaded; Single "A" then Single "B" leaves only "B".
  for (const PendingLoad& load : applying) Load(load.Name, load.Mode);
  applying.clear();
}

SceneLoadResult SceneManager::Load(std::string_view name, LoadSceneMode mode) {
  SceneLoadResult result;
  result.Name = name;
  if (!IsValidContentName(name)) {
    result.Error = "\"" + std::string(name) + "\" is not a valid scene name";
    return Fail(std::move(result));
  }
  // The ending is appended to the name as text, so a dot in the name survives: "level1.2" becomes
  // "level1.2.json".
  const std::filesystem::path path = app.ContentPath() / "scenes" / (std::string(name) + ".json");
  result.File = path.string();
  std::string text;
  if (!ReadContentFile(path, result.File, text, result.Error)) return Fail(std::move(result));
  return Build(name, text, result.File, mode);
}

SceneLoadResult SceneManager::Build(std::string_view name, std::string_view text, std::string_view fileLabel,
                                    LoadSceneMode mode) {
  SceneLoadResult result;
  result.Name = name;
  result.File = fileLabel;
  Json document;
  // Both checks come before anything is changed, so returning here leaves the loaded scenes and
  // the active scene as they were.
  if (!SceneReader::Parse(text, fileLabel, document, result.Error) ||
      !SceneReader::CheckScene(document, fileLabel, result.Error)) {
    return Fail(std::move(result));
  }

  loading = true;
  // Clears loading on every way out, including an exception from a callback, which would otherwise
  // leave all later immediate loads refused.
  struct EndLoad {
    bool& flag;
    ~EndLoad() { flag = false; }
  } endLoad{loading};

  // The new scene is active before the old ones go, so objects made while they are torn
  // down (by OnDestroy) have a scene to go to.
  scenes.push_back(std::unique_ptr<Scene>(new Scene(app, std::string(name), std::string(fileLabel))));
  Scene& scene = *scenes.back();
  // The new scene is last in the list, so unloading from the front stops when it gets there: [A,
  // B, New] loses A, then B. Unload does not pick another active scene here, as the active one is
  // already New.
  if (mode == LoadSceneMode::Single) {
    activeScene = &scene;
    while (scenes.front().get() != &scene) Unload(*scenes.front());
  }

  SceneReader reader(app);
  try {
    reader.ReadScene(document, result.File, scene);
    // A second pass, because a reference may name an object that comes later in the document.
    reader.ResolveReferences();
  } catch (const std::exception& failure) {
    // The reader checks every value before it uses it; this is a last guard for the loop.
    app.GetLogger().LogError(result.File + ": unexpected failure while reading: " + failure.what());
  }
  // Waking comes last so that Awake sees fields and references already filled. It also runs after
  // a caught exception: whatever was read by then still wakes, and the load counts as loaded.
  reader.Activate();
  result.Loaded = true;
  result.Problems = reader.Problems();
  // Stored before the event so that a handler can already read it through LastLoadResult.
  lastResult = result;
  OnSceneLoaded.Invoke(scene);
  return result;
}

SceneLoadResult SceneManager::Fail(SceneLoadResult result) {
  app.GetLogger().LogError("Cannot load scene \"" + result.Name + "\": " + result.Error);
  lastResult = std::move(result);
  OnSceneLoadFailed.Invoke(lastResult);
  return lastResult;
}

// The reference passed in is dead once this returns, as the erase frees the Scene. The event comes
// before that, so handlers can still ask for its name and path.
void SceneManager::Unload(Scene& scene) {
  DestroyRoots(scene);
  OnSceneUnloaded.Invoke(scene);
  for (auto it = scenes.begin(); it != scenes.end(); ++it) {
    if (it->get() == &scene) {
      scenes.erase(it);
      break;
    }
  }
  // Falls back to the earliest loaded scene that is left, or to a fresh "Untitled" one, so
  // GetActiveScene has something to return.
  if (activeScene == &scene) activeScene = scenes.empty() ? nullptr : scenes.front().get();
  if (activeScene == nullptr) {
    scenes.push_back(std::unique_ptr<Scene>(new Scene(app, "Untitled", "")));
    activeScene = scenes.back().get();
  }
}

void SceneManager::DestroyRoots(Scene& scene) {
  // Every object is disabled before any is destroyed, and destroyed before any is freed, so
  // no OnDisable or OnDestroy meets a neighbour that is already gone; a scope is disposed
  // after all of that (see ScopeContext). OnDisable and OnDestroy may add roots, which go the
  // same way in the next round.
  std::vector<std::unique_ptr<GameObject>> doomed;
  while (!scene.roots.empty()) {
    // The count is fixed for the round. With 3 roots whose OnDestroy adds a fourth, this round
    // handles the first 3 and the next handles the newcomer from its own MarkDestroyed on. Indices
    // are used because such an addition may reallocate roots.
    const std::size_t count = scene.roots.size();
    for (std::size_t i = 0; i < count; ++i) scene.roots[i]->MarkDestroyed();
    for (std::size_t i = 0; i < count; ++i) scene.roots[i]->CallOnDisable();
    for (std::size_t i = 0; i < count; ++i) scene.roots[i]->CallOnDestroy();
    // Ownership moves out first, so roots no longer lists these objects while their destructors
    // run.
    doomed.assign(std::make_move_iterator(scene.roots.begin()),
                  std::make_move_iterator(scene.roots.begin() + static_cast<std::ptrdiff_t>(count)));
    scene.roots.erase(scene.roots.begin(), scene.roots.begin() + static_cast<std::ptrdiff_t>(count));
    for (auto& root : doomed) root.reset();
    doomed.clear();
  }
  app.Loop().RunAfterDestruction();
}

// Unlike Unload, this raises no OnSceneUnloaded. The persistent scene is emptied but stays, and
// pending loads are cleared last, which also drops any that OnDisable or OnDestroy asked for on
// the way.
void SceneManager::UnloadAll() {
  for (auto& scene : scenes) DestroyRoots(*scene);
  DestroyRoots(*persistentScene);
  scenes.clear();
  scenes.push_back(std::unique_ptr<Scene>(new Scene(app, "Untitled", "")));
  activeScene = scenes.back().get();
  pendingLoads.clear();
}

// Matches by address against the loaded scenes, so the DontDestroyOnLoad scene is refused as well.
void SceneManager::SetActiveScene(Scene& scene) {
  for (const auto& loaded : scenes) {
    if (loaded.get() == &scene) {
      activeScene = &scene;
      return;
    }
  }
  app.GetLogger().LogError("Cannot make \"" + scene.GetName() + "\" the active scene: it is not a loaded scene");
}

// When the same scene was loaded twice, the one loaded earlier is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& scene : scenes) {
    if (scene->GetName() == name) return scene.get();
  }
  return nullptr;
}

// A component stands for the object it sits on. Other kinds of Object, and objects already
// destroyed, are ignored without a message.
void SceneManager::DontDestroyOnLoad(Object& object) {
  GameObject* target = dynamic_cast<GameObject*>(&object);
  if (target == nullptr) {
    if (auto* component = dynamic_cast<Component*>(&object)) target = &component->GetGameObject();
  }
  if (target == nullptr || target->IsDestroyed()) return;
  if (target->GetParent() != nullptr) {
    app.GetLogger().LogWarning("DontDestroyOnLoad keeps only root objects; \"" + target->GetName() + "\" has a parent",
                               target);
    return;
  }
  // An object already kept stays where it is, instead of being detached and moved to the end of
  // the roots.
  if (&target->GetScene() == persistentScene.get()) return;
  std::unique_ptr<GameObject> owned = target->Detach();
  owned->SetSceneRecursive(*persistentScene);
  persistentScene->roots.push_back(std::move(owned));
}

Scene& SceneManager::SceneFor(Transform* parent) const {
  return parent != nullptr ? parent->GetGameObject().GetScene() : *activeScene;
}

GameObject& SceneManager::CreateGameObject(std::string name, Transform* parent) {
  if (parent != nullptr) return parent->GetGameObject().CreateChild(std::move(name));
  return activeScene->CreateGameObject(std::move(name));
}

// Returns a copy that shares the parsed JSON, so a caller's document outlives ClearTemplateCache
// and growth of the cache.
SceneManager::TemplateDocument SceneManager::LoadTemplate(std::string_view name) {
  for (const auto& [cachedName, document] : templateCache) {
    if (cachedName == name) return document;
  }
  TemplateDocument result;
  if (!IsValidContentName(name)) {
    result.Error = "\"" + std::string(name) + "\" is not a valid template name";
    return result;
  }
  const std::filesystem::path path = app.ContentPath() / "templates" / (std::string(name) + ".json");
  result.File = path.string();
  std::string text;
  if (!ReadContentFile(path, result.File, text, result.Error)) return result;
  Json document;
  if (!SceneReader::Parse(text, result.File, document, result.Error)) return result;
  result.Document = std::make_shared<const Json>(std::move(document));
  // Only successes are kept; after a failure the next call reads the file again, so a corrected
  // file is picked up without clearing the cache.
  templateCache.emplace_back(std::string(name), result);
  return result;
}

void SceneManager::ClearTemplateCache() { templateCache.clear(); }

GameObject* SceneManager::Instantiate(std::string_view templateName, Transform* parent) {
  return Instantiate(templateName, parent, {});
}

GameObject* SceneManager::Instantiate(std::string_view templateName, Transform* parent,
                                      const std::function<void(GameObject& instance)>& prepare) {
  const TemplateDocument document = LoadTemplate(templateName);
  const std::string what = "Cannot instantiate template \"" + std::string(templateName) + "\": ";
  if (document.Document == nullptr) {
    app.GetLogger().LogError(what + document.Error);
    return nullptr;
  }
  // An empty function becomes a null pointer here, which is how the overload without prepare skips
  // that step.
  return InstantiateDocument(*document.Document, templateName, document.File, parent, what, prepare ? &prepare : nullptr);
}

GameObject* SceneManager::InstantiateFromText(std::string_view text, std::string_view fileLabel, Transform* parent) {
  const std::string what = "Cannot instantiate a template: ";
  Json document;
  std::string error;
  if (!SceneReader::Parse(text, fileLabel, document, error)) {
    app.GetLogger().LogError(what + error);
    return nullptr;
  }
  return InstantiateDocument(document, {}, std::string(fileLabel), parent, what);
}

GameObject* SceneManager::InstantiateDocument(const Json& document, std::string_view templateName,
                                              const std::string& file, Transform* parent, const std::string& what,
                                              const std::function<void(GameObject&)>* prepare) {
  SceneReader reader(app);
  GameObject* root = nullptr;
  try {
    root = reader.ReadTemplate(document, templateName, file, SceneFor(parent),
                               parent != nullptr ? &parent->GetGameObject() : nullptr);
    if (root != nullptr) reader.ResolveReferences();
  } catch (const std::exception& failure) {
    // The reader checks every value before it uses it; this is a last guard for the loop.
    app.GetLogger().LogError(file + ": unexpected failure while reading: " + failure.what());
  }
  // The root is null when the reader turned the document down or threw before returning one;
  // nothing has been woken at this point.
  if (root == nullptr) {
    app.GetLogger().LogError(what + reader.Error());
    return nullptr;
  }
  // Runs after references are resolved and before the scene's injection, so it sees a linked but
  // still sleeping instance.
  if (prepare != nullptr) (*prepare)(*root);
  // Filled before anything of it wakes, inactive objects included.
  root->GetScene().InjectHierarchy(*root);
  reader.Activate();
  return root;
}

GameObject* SceneManager::Instantiate(const GameObject& original, Transform* parent) {
  return ObjectCloner::Clone(original, SceneFor(parent), parent);
}

// Scenes are searched in load order and kept objects last, so a loaded scene's object hides a kept
// one with the same path.
GameObject* SceneManager::Find(std::string_view path) const {
  for (const auto& scene : scenes) {
    if (GameObject* found = scene->Find(path)) return found;
  }
  return persistentScene->Find(path);
}

}  // namespace Engine
