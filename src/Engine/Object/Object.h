#pragma once
// Base of everything that lives in a scene (game objects and components): a name, a handle in
// its application's object table, and the application it belongs to.

#include <string>
#include <string_view>

#include "Engine/Object/ObjectTable.h"

namespace Engine {

class Application;

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& GetName() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  ObjectId GetId() const { return id; }
  Application& GetApplication() const { return *application; }

  // The type's name as the log and the scene files spell it (for example "Transform").
  virtual std::string_view TypeName() const = 0;

 protected:
  Object(Application& application, std::string name);

 private:
  Application* application;
  ObjectId id;
  std::string name;
};

}  // namespace Engine
