#include "Engine/Object/Object.h"

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/SceneManager.h"

namespace Engine {

Object::Object(Application& app, std::string objectName)
    : application(&app), id(app.Objects().Add(this)), name(std::move(objectName)) {}

Object::~Object() { application->Objects().Remove(id); }

void Object::Destroy(Object* object, float delaySeconds) {
  if (object != nullptr) object->GetApplication().Loop().Destroy(*object, delaySeconds);
}

void Object::DontDestroyOnLoad(Object* object) {
  if (object != nullptr) object->GetApplication().Scenes().DontDestroyOnLoad(*object);
}

GameObject* Object::Instantiate(const GameObject& original, Transform* parent) {
  return original.GetApplication().Scenes().Instantiate(original, parent);
}

}  // namespace Engine
