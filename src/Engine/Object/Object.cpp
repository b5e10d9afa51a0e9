#include "Engine/Object/Object.h"

#include "Engine/Application.h"

namespace Engine {

Object::Object(Application& app, std::string objectName)
    : application(&app), id(app.Objects().Add(this)), name(std::move(objectName)) {}

Object::~Object() { application->Objects().Remove(id); }

}  // namespace Engine
