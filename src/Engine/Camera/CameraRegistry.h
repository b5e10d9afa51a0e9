#pragma once
// The enabled cameras of one application, in the order they were enabled. Cameras add
// themselves in OnEnable and leave in OnDisable, so the list never holds a dead camera.

#include <vector>

namespace Engine {

class Camera;

class CameraRegistry {
 public:
  void Add(Camera& camera);
  void Remove(Camera& camera);
  const std::vector<Camera*>& All() const { return cameras; }
  // The first camera whose object is tagged "MainCamera", else the first camera; null when
  // no camera is enabled.
  Camera* Main() const;

 private:
  std::vector<Camera*> cameras;
};

}  // namespace Engine
