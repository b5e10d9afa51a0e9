#include "Game/Core/Controller/DisplayInitializer.h"

#include "Engine/Application.h"

namespace Game::Core::Controller {

void DisplayInitializer::Awake() { GetApplication().SetTargetFrameRate(FrameRate); }

}  // namespace Game::Core::Controller
