/*
 * Builds live objects from parsed JSON in three passes. The first creates the tree: BuildNode
 * makes one object, or has BuildInstance load another document and recurse, then FillNode applies
 * the remaining keys and recurses into children. During it the roots stay inactive in held, and
 * non-null references queue up in refs. ResolveReferences must come second, since a path may name
 * an object built later than the one that refers to it, and Activate last, so components wake with
 * their references filled. A bad entry is reported and skipped while its siblings still build.
 */
#include "Engine/Scene/SceneReader.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"

namespace Engine {

namespace {

// The transform of an object entry, read through the same codec as component fields.
struct TransformEntry {
  glm::vec3 position{0.0f};
  // The glm constructor takes w first, so this is the identity rotation, while the JSON form lists
  // x, y, z, w.
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  static constexpr auto Fields() {
    return std::tuple{Field("position", &TransformEntry::position), Field("rotation", &TransformEntry::rotation),
                      Field("scale", &TransformEntry::scale)};
  }
};

// Builds the location shown in problems: "objects[0]" and "name" give "objects[0].name", and an
// empty location gives just "name".
std::string Join(const std::string& location, std::string_view key) {
  return location.empty() ? std::string(key) : location + "." + std::string(key);
}

std::string Indexed(const std::string& location, std::string_view key, std::size_t index) {
  return Join(location, key) + "[" + std::to_string(index) + "]";
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The result points into the document, so it lasts no longer than the document does. A key that is
// present with a null value still yields a pointer; only an absent key yields nullptr.
const Json* Member(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found != object.end() ? &*found : nullptr;
}

// An empty path means the root itself, which is what lets ":ButtonView" address a component on the
// root of a template.
GameObject* FindBelow(GameObject& root, std::string_view path) {
  if (path.empty()) return &root;
  Transform* found = root.GetTransform().Find(path);
  return found != nullptr ? &found->GetGameObject() : nullptr;
}

}  // namespace

SceneReader::SceneReader(Application& application) : app(application) {}

bool SceneReader::Parse(std::string_view text, std::string_view file, Json& document, std::string& error) {
  try {
    // The arguments after the text are no callback, exceptions on and comments ignored. The parser
    // throws before the assignment happens, so document keeps its old content on failure.
    document = Json::parse(text.begin(), text.end(), nullptr, true, true);
    return true;
  } catch (const Json::exception& failure) {
    // "[json.exception.parse_error.101] parse error at line 2, column 5: ..." without the tag.
    std::string_view what = failure.what();
    if (!what.empty() && what.front() == '[') {
      const std::size_t close = what.find("] ");
      if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    error = std::string(file) + ": malformed JSON: " + std::string(what);
    return false;
  }
}

bool SceneReader::CheckScene(const Json& document, std::string_view file, std::string& error) {
  if (!document.is_object()) {
    error = std::string(file) + ": expected a JSON object with an \"objects\" array";
    return false;
  }
  const Json* objects = Member(document, "objects");
  // A missing "objects" key passes, so {} is a valid scene with nothing in it.
  if (objects != nullptr && !objects->is_array()) {
    error = std::string(file) + ": objects: expected an array of objects";
    return false;
  }
  return true;
}

// Expects a document that passed CheckScene. The result of BuildNode is not looked at: a root that
// fails has already been reported, and the loop goes on to the next.
void SceneReader::ReadScene(const Json& document, const std::string& file, Scene& scene) {
  // References in a scene file start at the scene's roots, and "/Path" references look in that
  // same scene.
  const Frame frame{file, Scope{&scene, nullptr}, &scene};
  for (const auto& [key, value] : document.items()) {
    if (key != "objects") {
      Problem(file, key, "unknown key " + Quoted(key) + " (a scene has \"objects\")");
      continue;
    }
    if (!value.is_array()) continue;  // CheckScene stops such a load before it gets here
    for (std::size_t i = 0; i < value.size(); ++i) {
      BuildNode(value[i], frame, Indexed("", "objects", i), scene, nullptr, true, 0, false);
    }
  }
}

GameObject* SceneReader::ReadTemplate(const Json& document, std::string_view templateName, const std::string& file,
                                      Scene& scene, GameObject* parent) {
  if (!document.is_object()) {
    error = file + ": expected a JSON object (the template's root object)";
    return nullptr;
  }
  // The name goes on the stack while the root builds, so a template that includes itself further
  // down is caught by BuildInstance. Text without a name has nothing to compare and is left off.
  const bool named = !templateName.empty();
  if (named) templateStack.emplace_back(templateName);
  // The scope is left empty here because scopeRoot makes BuildNode fill it with the root object
  // once that exists.
  GameObject* root = BuildNode(document, Frame{file, {}, &scene}, "", scene, parent, true, 0, true);
  if (named) templateStack.pop_back();
  // The details of such a failure are in Problems(); this gives the caller a text for Error() too.
  if (root == nullptr && error.empty()) error = file + ": the template's root object could not be built";
  return root;
}

// Creates the object of one entry, or returns null after reporting why it can't. frame is taken by
// value because a scope root changes RefScope for its own subtree, and the caller's copy must stay
// as it was. hold is true for the root of a load and false for its children, which stay asleep
// under their inactive root.
GameObject* SceneReader::BuildNode(const Json& node, Frame frame, const std::string& location, Scene& scene,
                                   GameObject* parent, bool hold, int depth, bool scopeRoot) {
  if (!node.is_object()) {
    Problem(frame.File, location, "expected an object");
    return nullptr;
  }
  // Depth starts at 0, so depths 0 to 64 are built and an entry at 65 is refused. This bounds the
  // recursion on deeply nested input.
  if (depth > MaxDepth) {
    Problem(frame.File, location, "objects are nested deeper than " + std::to_string(MaxDepth) + " levels");
    return nullptr;
  }

  std::string name = "GameObject";
  // Remembers whether the entry gave a usable name. A template instance keeps the name from its
  // template unless it did, so the "GameObject" default must not overwrite it. hasActive does the
  // same for the active state.
  bool hasName = false;
  if (const Json* value = Member(node, "name")) {
    if (value->is_string()) {
      name = value->get<std::string>();
      hasName = true;
    } else {
      Problem(frame.File, Join(location, "name"), "expected a string");
    }
  }
  bool active = true;
  bool hasActive = false;
  if (const Json* value = Member(node, "active")) {
    if (value->is_boolean()) {
      active = value->get<bool>();
      hasActive = true;
    } else {
      Problem(frame.File, Join(location, "active"), "expected true or false");
    }
  }

  GameObject* object = nullptr;
  const Json* templateName = Member(node, "template");
  if (templateName != nullptr) {
    if (!templateName->is_string()) {
      Problem(frame.File, Join(location, "template"), "expected a template name");
      return nullptr;
    }
    object = BuildInstance(templateName->get<std::string>(), frame, location, scene, parent, hold, depth);
    if (object == nullptr) return nullptr;
    if (hasName) object->SetName(name);
    if (hasActive) {
      // The BuildNode call inside BuildInstance has already put this object in held, so the wish
      // is changed there; SetActive now would wake it before its references are filled. When
      // templates wrap each other at the root, the outer entries write later, so the outermost
      // "active" wins.
      if (hold) {
        for (Held& entry : held) {
          if (entry.Object == object) entry.Active = active;
        }
      } else {
        object->SetActive(active);
      }
    }
  } else {
    // A held object is created inactive whatever the file says, and the state it asked for waits
    // in held until Activate.
    object = parent != nullptr ? &parent->CreateChild(name, active && !hold)
                               : &scene.CreateGameObject(name, active && !hold);
    if (hold) held.push_back({object, active});
  }
  // Inside a template, paths start at its root object. For an instance this runs after
  // BuildInstance returned, so the entry's own keys use the scope of the file that contains the
  // entry, not that of the template it names.
  if (scopeRoot) frame.RefScope = Scope{nullptr, object};
  FillNode(*object, node, frame, location, scene, depth, templateName != nullptr);
  return object;
}

GameObject* SceneReader::BuildInstance(const std::string& templateName, const Frame& frame, const std::string& location,
                                       Scene& scene, GameObject* parent, bool hold, int depth) {
  const std::string where = Join(location, "template");
  if (!SceneManager::IsValidContentName(templateName)) {
    Problem(frame.File, where, Quoted(templateName) + " is not a valid template name");
    return nullptr;
  }
  // With A containing B and B containing A, the stack is [A, B] when A comes up again, and the
  // build stops here instead of recursing without end.
  if (std::find(templateStack.begin(), templateStack.end(), templateName) != templateStack.end()) {
    Problem(frame.File, where, "template " + Quoted(templateName) + " contains itself");
    return nullptr;
  }
  // The 16th nested template is still accepted, with 15 on the stack; the 17th finds 16 there and
  // is refused.
  if (templateStack.size() >= static_cast<std::size_t>(MaxTemplateDepth)) {
    Problem(frame.File, where, "templates are nested deeper than " + std::to_string(MaxTemplateDepth) + " levels");
    return nullptr;
  }
  const SceneManager::TemplateDocument document = app.Scenes().LoadTemplate(templateName);
  if (document.Document == nullptr) {
    Problem(frame.File, where, "template " + Quoted(templateName) + " not loaded: " + document.Error);
    return nullptr;
  }
  if (!document.Document->is_object()) {
    Problem(frame.File, where,
            "template " + Quoted(templateName) + " not loaded: " + document.File +
                ": expected a JSON object (the template's root object)");
    return nullptr;
  }
  // The name stays on the stack exactly while its document builds. Two instances of one template
  // side by side are therefore fine, and only nesting counts as containing itself.
  templateStack.push_back(templateName);
  // Locations restart at "" because problems now refer to the template's own file. depth + 1 makes
  // a chain of templates count towards MaxDepth as well.
  GameObject* root =
      BuildNode(*document.Document, Frame{document.File, {}, &scene}, "", scene, parent, hold, depth + 1, true);
  templateStack.pop_back();
  return root;
}

void SceneReader::FillNode(GameObject& object, const Json& node, const Frame& frame, const std::string& location,
                           Scene& scene, int depth, bool instance) {
  // Keys are handled in file order, since Json keeps it. Components are thus created in the order
  // they are listed, and "overrides" can address only objects that exist by the time it is
  // reached.
  for (const auto& [key, value] : node.items()) {
    // BuildNode has already used these three keys.
    if (key == "name" || key == "active" || key == "template") continue;
    if (key == "transform") {
      ReadTransform(object, value, frame, Join(location, key));
    } else if (key == "components") {
      if (!value.is_array()) {
        Problem(frame.File, Join(location, key), "expected an array of components");
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i) AddComponent(object, value[i], frame, Indexed(location, key, i));
    } else if (key == "children") {
      if (!value.is_array()) {
        Problem(frame.File, Join(location, key), "expected an array of objects");
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        // Children share the frame, so their references start at the same scope as those of their
        // parent.
        BuildNode(value[i], frame, Indexed(location, key, i), scene, &object, false, depth + 1, false);
      }
    } else if (key == "layer" || key == "tag") {
      ReadLayerOrTag(object, key, value, frame, Join(location, key));
    } else if (key == "overrides") {
      if (!instance) {
        Problem(frame.File, Join(location, key), "overrides apply only to template instances (\"template\": ...)");
        continue;
      }
      ApplyOverrides(object, value, frame, Join(location, key));
    } else {
      Problem(frame.File, Join(location, key), "unknown key " + Quoted(key) + " of an object");
    }
  }
}

// Callers pass only "layer" or "tag"; whatever is not "tag" is read as a layer.
void SceneReader::ReadLayerOrTag(GameObject& object, std::string_view key, const Json& value, const Frame& frame,
                                 const std::string& location) {
  if (key == "tag") {
    if (value.is_string()) {
      object.SetTag(value.get<std::string>());
    } else {
      Problem(frame.File, location, "expected a string");
    }
    return;
  }
  // The JSON value must be an integer, so 5.0 is refused. An unsigned value too big for int64
  // turns negative in the conversion, as 18446744073709551615 becomes -1, and fails the lower
  // bound.
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 31) {
    object.SetLayer(static_cast<int>(value.get<std::int64_t>()));
  } else {
    Problem(frame.File, location, "expected a layer number from 0 to 31");
  }
}

void SceneReader::ReadTransform(GameObject& object, const Json& value, const Frame& frame,
                                const std::string& location) {
  Transform& transform = object.GetTransform();
  // Starting from the current values keeps what the JSON leaves out: {"position": [1, 2, 3]} on a
  // template instance moves it and leaves the template's rotation and scale alone. A field that
  // can't be read keeps its current value too.
  TransformEntry entry{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
  // The base location makes the context report full paths such as "objects[0].transform.position".
  JsonReadContext context(location);
  ReadFields(value, entry, context, {}, "a transform (position, rotation, scale)");
  for (const JsonProblem& problem : context.Problems()) Problem(frame.File, problem.Location, problem.Message);
  transform.SetLocalPosition(entry.position);
  transform.SetLocalRotation(entry.rotation);
  transform.SetLocalScale(entry.scale);
}

void SceneReader::AddComponent(GameObject& object, const Json& entry, const Frame& frame, const std::string& location) {
  if (!entry.is_object()) {
    Problem(frame.File, location, "expected a component object {\"type\": ...}");
    return;
  }
  const Json* type = Member(entry, "type");
  if (type == nullptr || !type->is_string()) {
    Problem(frame.File, location, "a component needs a \"type\" string");
    return;
  }
  const std::string typeName = type->get<std::string>();
  // Every object already has its Transform, so an entry must not create another.
  if (typeName == "Transform") {
    Problem(frame.File, location, "the Transform is set with the \"transform\" key of its object");
    return;
  }
  const ComponentRegistry::Entry* registered = app.Components().Find(typeName);
  if (registered == nullptr) {
    Problem(frame.File, location, "unknown component type " + Quoted(typeName));
    return;
  }
  // The component is created before its fields are read, so a bad field leaves it in place with
  // the value that field had.
  Component& component = registered->Create(object);
  ReadComponentFields(component, entry, frame, location);
}

// Serves both new components and overrides. Keys that are absent leave the component's current
// values, so an override needs to list just what differs.
void SceneReader::ReadComponentFields(Component& component, const Json& fields, const Frame& frame,
                                      const std::string& location) {
  if (!fields.is_object()) {
    Problem(frame.File, location, "expected an object of field values");
    return;
  }
  if (const Json* enabled = Member(fields, "enabled")) {
    if (enabled->is_boolean()) {
      component.SetEnabled(enabled->get<bool>());
    } else {
      Problem(frame.File, Join(location, "enabled"), "expected true or false");
    }
  }
  const ComponentRegistry::Entry* registered = app.Components().Find(component);
  if (registered == nullptr) return;
  JsonReadContext context(location);
  context.Assets = &app.Assets();
  // Queues the reference instead of looking it up, as its object may not exist yet. File, scope
  // and value are copied because the frame and the document may be gone by ResolveReferences. The
  // target keeps the address of the Ref field, so the field must stay in place until then.
  // Capturing frame by reference is enough for the callback, which is used during the Read call
  // below.
  context.OnReference = [this, &frame](const Json& value, const std::string& where, RefTarget target) {
    refs.push_back({frame.File, where, frame.RefScope, frame.Landing, value, std::move(target)});
  };
  registered->Read(component, fields, context);
  for (const JsonProblem& problem : context.Problems()) Problem(frame.File, problem.Location, problem.Message);
}

// A key picks what its values apply to: "Panel" the object's own properties, "Panel:ButtonView"
// the fields of a component, and ":ButtonView" a component of the instance's root. References
// among the values use the scope of the file that holds the overrides.
void SceneReader::ApplyOverrides(GameObject& root, const Json& overrides, const Frame& frame,
                                 const std::string& location) {
  if (!overrides.is_object()) {
    Problem(frame.File, location, "expected an object of \"path\": {values} pairs");
    return;
  }
  for (const auto& [key, values] : overrides.items()) {
    const std::string where = location + "[" + Quoted(key) + "]";
    std::string_view objectPath;
    std::string_view typeName;
    SplitPath(key, objectPath, typeName);
    GameObject* target = FindBelow(root, objectPath);
    if (target == nullptr) {
      Problem(frame.File, where, "no object " + Quoted(objectPath) + " in the template instance");
      continue;
    }
    // Transform values go through ReadTransform, as they do for the "transform" key of an object.
    if (typeName == "Transform") {
      ReadTransform(*target, values, frame, where);
      continue;
    }
    if (!typeName.empty()) {
      Component* component = FindComponent(*target, typeName);
      if (component == nullptr) {
        Problem(frame.File, where, Quoted(objectPath) + " has no component " + Quoted(typeName));
        continue;
      }
      ReadComponentFields(*component, values, frame, where);
      continue;
    }
    if (!values.is_object()) {
      Problem(frame.File, where, "expected an object with \"name\", \"active\", \"layer\", \"tag\" or \"transform\"");
      continue;
    }
    for (const auto& [property, value] : values.items()) {
      const std::string at = Join(where, property);
      if (property == "name" && value.is_string()) {
        target->SetName(value.get<std::string>());
      } else if (property == "active" && value.is_boolean()) {
        // Under a held root this changes no life-cycle state yet.
        bool isHeld = false;
        // The instance's root may be waiting in held, where Activate would overwrite a state set
        // directly. An object that is not held gets its state at once.
        for (Held& entry : held) {
          if (entry.Object == target) {
            entry.Active = value.get<bool>();
            isHeld = true;
          }
        }
        if (!isHeld) target->SetActive(value.get<bool>());
      } else if (property == "transform") {
        ReadTransform(*target, value, frame, at);
      } else if (property == "layer" || property == "tag") {
        ReadLayerOrTag(*target, property, value, frame, at);
      } else if (property == "name" || property == "active") {
        // A "name" or "active" that gets this far has the wrong type, because the branches above
        // took the valid ones.
        Problem(frame.File, at, property == "name" ? "expected a string" : "expected true or false");
      } else {
        Problem(frame.File, at, "unknown key " + Quoted(property) + " of an object override");
      }
    }
  }
}

// The last colon splits the path only when no slash follows it: "Canvas/Panel:ButtonView" gives
// "Canvas/Panel" and "ButtonView", while "A:B/C" is all object path. Both results are views into
// path, so its text must outlive them.
void SceneReader::SplitPath(std::string_view path, std::string_view& objectPath, std::string_view& typeName) {
  const std::size_t colon = path.rfind(':');
  if (colon != std::string_view::npos && path.find('/', colon) == std::string_view::npos) {
    objectPath = path.substr(0, colon);
    typeName = path.substr(colon + 1);
  } else {
    objectPath = path;
    typeName = {};
  }
}

// GameObject and Transform are answered first, by the names that paths and messages use for them.
// A type that is not registered falls back to its C++ name.
std::string SceneReader::RefTypeName(const std::type_info& type) const {
  if (type == typeid(GameObject)) return "GameObject";
  if (type == typeid(Transform)) return "Transform";
  if (const ComponentRegistry::Entry* registered = app.Components().Find(std::type_index(type))) {
    return registered->Name;
  }
  return std::string(DemangledName(type));
}

// Goes through the components in the object's order and returns the first match, so with two of
// the same type the second can't be reached by name. An unregistered type name gives null, just
// like a missing component.
Component* SceneReader::FindComponent(const GameObject& object, std::string_view typeName) const {
  if (typeName == "Transform") return &object.GetTransform();
  const ComponentRegistry::Entry* registered = app.Components().Find(typeName);
  if (registered == nullptr) return nullptr;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& component = object.GetComponentAt(i);
    if (registered->IsInstance(component)) return &component;
  }
  return nullptr;
}

void SceneReader::ResolveReferences() {
  for (PendingRef& ref : refs) {
    // Null never gets here, because the Ref codec clears the field itself without queueing
    // anything.
    if (!ref.Value.is_string()) {
      Problem(ref.File, ref.Location, "expected a path like \"Canvas/Panel\" or \"Canvas/Panel:ButtonView\"");
      continue;
    }
    const std::string path = ref.Value.get<std::string>();
    std::string_view objectPath;
    std::string_view typeName;
    SplitPath(path, objectPath, typeName);
    GameObject* object = nullptr;
    if (!objectPath.empty() && objectPath.front() == '/') {
      // "/Canvas/Panel": an object of the scene the file's objects land in, from its roots.
      if (ref.Landing != nullptr) object = ref.Landing->Find(objectPath.substr(1));
    } else if (ref.RefScope.Root != nullptr) {
      object = FindBelow(*ref.RefScope.Root, objectPath);
    } else if (ref.RefScope.SceneRoots != nullptr) {
      object = ref.RefScope.SceneRoots->Find(objectPath);
    }
    if (object == nullptr) {
      Problem(ref.File, ref.Location, "no object " + Quoted(objectPath) + " for the reference " + Quoted(path));
      continue;
    }
    // Without a type name the game object itself is offered. Assign then looks for the wanted
    // component on it, so "Canvas/Panel" can fill a Ref<ButtonView>.
    Object* named = object;
    if (!typeName.empty()) {
      named = FindComponent(*object, typeName);
      if (named == nullptr) {
        Problem(ref.File, ref.Location, Quoted(objectPath) + " has no component " + Quoted(typeName));
        continue;
      }
    }
    if (!ref.Target.Assign(*named)) {
      Problem(ref.File, ref.Location, Quoted(path) + " is not and has no " + RefTypeName(*ref.Target.Type));
    }
  }
  // Each reference gets one attempt; those that failed were reported above and are dropped too.
  refs.clear();
}

void SceneReader::Activate() {
  // Every root of the file wakes in one batch, so WakeOrder holds across the whole file.
  const PlayerLoop::WakeBatch batch(app.Loop());
  for (const Held& entry : held) {
    // An entry whose Ref no longer gives an object is passed over. SetActive(false) leaves a root
    // that was authored inactive as it is.
    if (GameObject* object = entry.Object.Get()) object->SetActive(entry.Active);
  }
  held.clear();
}

// Records a problem and returns; whether to skip a value or give up on an object is up to the
// caller. A typical text is "main.json: objects[0].layer: expected a layer number from 0 to 31",
// and the location part is left out when it is empty, as for a template's root.
void SceneReader::Problem(const std::string& file, const std::string& location, const std::string& message) {
  std::string text = file + ": ";
  if (!location.empty()) text += location + ": ";
  text += message;
  app.GetLogger().LogWarning(text);
  // The text is moved from here, so logging has to come first.
  problems.push_back(std::move(text));
}

}  // namespace Engine
