/*
 * Start asks the scene manager to load the named scene; an empty name only logs a warning.
 */
#include "Engine/Scene/LoadSceneOnStart.h"

#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"

namespace Engine {

void LoadSceneOnStart::Start() {
  if (scene.empty()) {
    GetLogger().LogWarning("LoadSceneOnStart names no scene: staying here", this);
    return;
  }
  GetApplication().Scenes().LoadScene(scene);
}

}  // namespace Engine
