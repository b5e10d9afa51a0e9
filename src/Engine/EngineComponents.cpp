#include "Engine/EngineComponents.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Scene/ComponentRegistry.h"

namespace Engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator");
  registry.Register<Animation>("Animation");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<NavMeshAgent>("NavMeshAgent");
  registry.Register<NavMeshSurface>("NavMeshSurface");
  registry.Register<AudioSource>("AudioSource");
  registry.Register<AudioMixer>("AudioMixer");
}

}  // namespace Engine
