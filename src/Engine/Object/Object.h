#pragma once
// Base of everything that lives in a scene (game objects and components): a name, a handle in
// its application's object table, and the application it belongs to.

#include <string>
#include <string_view>

#include "Engine/Object/ObjectTable.h"

namespace Engine {

class Application;
class GameObject;
class Transform;

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& GetName() const { return name; }
  // Virtual so a component and its game object share one name.
  virtual void SetName(std::string value) { name = std::move(value); }
  ObjectId GetId() const { return id; }
  Application& GetApplication() const { return *application; }
  // The table its id lives in (what a Ref checks).
  const ObjectTable& Table() const;
  // Destroy was called for it, its object or a parent: it gets no more calls and Refs to it
  // read empty, although it is freed only at the end of the frame.
  bool IsDestroyed() const { return destroyed; }

  // The type's name as the log and the scene files spell it (for example "Transform").
  virtual std::string_view TypeName() const = 0;

  // Destroys a game object (with its children and components) or a component at the end of
  // the frame, or once delaySeconds of scaled time have passed. From the call on (once the
  // delay is over, with one) it gets no further update calls and Refs to it read empty.
  // Null is ignored.
  static void Destroy(Object* object, float delaySeconds = 0.0f);
  // Keeps a root game object (or the object of a component) across single-mode scene loads.
  static void DontDestroyOnLoad(Object* object);
  // A copy of original and its children, filled through the components' field tables;
  // references inside the copied hierarchy point at the copies. Null parent: a root of the
  // active scene.
  static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

 protected:
  Object(Application& application, std::string name);

  bool destroyed = false;

 private:
  Application* application;
  ObjectId id;
  std::string name;
};

}  // namespace Engine
