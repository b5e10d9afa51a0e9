/*
 * Holds non-owning pointers to cameras and searches them on each Main call, so a changed tag
 * counts from the next call.
 */
#include "Engine/Camera/CameraRegistry.h"

#include <algorithm>

#include "Engine/Camera/Camera.h"

namespace Engine {

void CameraRegistry::Add(Camera& camera) {
  // Adding a listed camera again keeps its place.
  if (std::find(cameras.begin(), cameras.end(), &camera) == cameras.end()) cameras.push_back(&camera);
}

void CameraRegistry::Remove(Camera& camera) { std::erase(cameras, &camera); }

Camera* CameraRegistry::Main() const {
  for (Camera* camera : cameras) {
    if (camera->GetGameObject().CompareTag(Camera::MainCameraTag)) return camera;
  }
  return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace Engine
