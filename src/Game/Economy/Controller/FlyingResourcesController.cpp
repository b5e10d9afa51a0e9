#include "Game/Economy/Controller/FlyingResourcesController.h"

#include "Engine/Application.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Log/Logger.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Tween/TransformTweens.h"
#include "Game/Economy/Data/ResourcesInfo.h"
#include "Game/Economy/UI/ResourceUI.h"

namespace Game::Economy::Controller {

namespace FlyingResources {
constexpr const char* Coin = "coin";
}

void FlyingResourcesController::Construct(Engine::DI::Resolver& resolver) {
  resourcesInfo = resolver.TryResolve<Data::ResourcesInfo>();
  camera = resolver.TryResolve<Engine::Camera>();
}

UI::ResourceUI* FlyingResourcesController::Show(const std::string& resource, double amount,
                                                const Engine::Transform& worldTransform) {
  Engine::Transform* parent = resourcesParent.Get();
  if (resourcesInfo == nullptr || camera == nullptr || parent == nullptr || resourcesInfo->ResourceUI().empty()) {
    GetApplication().GetLogger().LogError("FlyingResourcesController: no label template, camera or parent", this);
    return nullptr;
  }
  const glm::vec3 start = camera->WorldToScreenPoint(worldTransform.Position());
  Engine::Transform* panel = coinsPanel.Get();
  const glm::vec3 end = resource == FlyingResources::Coin && panel != nullptr ? panel->Position() : start + deltaUp;
  Engine::GameObject* made = Instantiate(resourcesInfo->ResourceUI(), parent);
  UI::ResourceUI* label = made != nullptr ? made->GetComponent<UI::ResourceUI>() : nullptr;
  if (label == nullptr) {
    if (made != nullptr) Destroy(made);
    GetApplication().GetLogger().LogError("FlyingResourcesController: the label template has no ResourceUI", this);
    return nullptr;
  }
  label->Init(resource, amount);
  Fly(*label, start, end, coinTime);
  return label;
}

void FlyingResourcesController::Fly(UI::ResourceUI& resourceUI, glm::vec3 startPos, glm::vec3 endPos, float time) {
  Engine::Transform& transform = resourceUI.GetTransform();
  const bool isCoins = resourceUI.Resource() == FlyingResources::Coin;
  GetApplication().Tweens().Kill(&transform);
  transform.SetLocalScale(glm::vec3(0));
  transform.SetPosition(startPos);
  Engine::TweenScale(transform, 1.0f, time * 0.75f);
  // The callbacks go through Refs: the label or this controller may be gone when they run.
  Engine::Ref<UI::ResourceUI> label(&resourceUI);
  Engine::Ref<FlyingResourcesController> self(this);
  Engine::TweenMove(transform, startPos + deltaUp, time)
      .SetEase(Engine::Ease::InOutQuad)
      .OnComplete([label, self, isCoins, endPos, time] {
        UI::ResourceUI* flying = label.Get();
        if (flying == nullptr) return;
        Engine::Transform& moved = flying->GetTransform();
        const auto arrive = [label, self] {
          UI::ResourceUI* arrived = label.Get();
          if (arrived == nullptr) return;
          if (FlyingResourcesController* controller = self.Get()) {
            controller->Arrive(*arrived);
          } else {
            Destroy(&arrived->GetGameObject());
          }
        };
        if (isCoins) {
          Engine::TweenMove(moved, endPos, time).SetDelay(CoinWait).SetEase(Engine::Ease::InBack).OnComplete(arrive);
        } else {
          Engine::TweenScale(moved, 0.0f, time * 0.5f).SetEase(Engine::Ease::InBack).OnComplete(arrive);
        }
      });
}

void FlyingResourcesController::Arrive(UI::ResourceUI& resourceUI) {
  if (resourceUI.Resource() == FlyingResources::Coin) {
    if (Engine::Transform* panel = coinsPanel.Get()) {
      GetApplication().Tweens().Kill(panel);
      panel->SetLocalScale(glm::vec3(PulseScale));
      Engine::TweenScale(*panel, 1.0f, PulseDuration);
    }
  }
  Destroy(&resourceUI.GetGameObject());
}

}  // namespace Game::Economy::Controller
