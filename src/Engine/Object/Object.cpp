/*
 * Ties each object's lifetime to its application's object table: the constructor enters it, the
 * destructor takes it out. Destroying, keeping and copying are passed to the player loop or the
 * scene manager of the application the object belongs to, so no global state is needed.
 */
#include "Engine/Object/Object.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/TypeName.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/SceneManager.h"

namespace Engine {

// Add only stores the pointer, which matters because the derived part is not built yet and no
// virtual call may go through it.
Object::Object(Application& app, std::string objectName)
    : application(&app), id(app.Objects().Add(this)), name(std::move(objectName)) {}

Object::~Object() { application->Objects().Remove(id); }

const ObjectTable& Object::Table() const { return application->Objects(); }

void Object::Destroy(Object* object, float delaySeconds) {
  if (object != nullptr) object->GetApplication().Loop().Destroy(*object, delaySeconds);
}

void Object::DontDestroyOnLoad(Object* object) {
  if (object != nullptr) object->GetApplication().Scenes().DontDestroyOnLoad(*object);
}

GameObject* Object::Instantiate(const GameObject& original, Transform* parent) {
  return original.GetApplication().Scenes().Instantiate(original, parent);
}

namespace Detail {

void FailDeadRef(const std::type_info& type, bool empty) {
  std::fprintf(stderr, "Ref<%s> dereferenced %s; test it (or use Get()) before using it\n",
               std::string(DemangledName(type)).c_str(),
               empty ? "while empty (it was never set)" : "after its object was destroyed");
  // abort need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

}  // namespace Detail

}  // namespace Engine
