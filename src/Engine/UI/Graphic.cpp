/*
 * Builds and keeps the mesh of a UI element, fades its tint and tests rays against its rectangle.
 * GetMesh compares the rectangle, color and canvas scale with those of the last build and calls
 * PopulateMesh again only when one differs or the mesh is marked stale. The tint is not passed to
 * the build, so fading it changes none of those inputs.
 */
#include "Engine/UI/Graphic.h"

#include <cmath>

#include <glm/matrix.hpp>

#include "Engine/Application.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

void Graphic::Awake() { RectTransform::Of(GetGameObject()); }

// The fade's callbacks hold a raw pointer to this graphic, so it must not outlive it.
void Graphic::OnDestroy() { tintFade.Kill(); }

void Graphic::SetColor(const Color& value) { color = value; }

void Graphic::SetRaycastTarget(bool value) {
  if (raycastTarget == value) return;
  raycastTarget = value;
  LayoutRebuilder::MarkLayoutForRebuild(*this);
  GetApplication().Changes().MarkRaycastTargets();
}

void Graphic::SetTintColor(const Color& value) {
  // A fade still running would overwrite the new value on its next step.
  tintFade.Kill();
  tint = value;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
  tintFade.Kill();
  // Without useAlpha the current alpha is kept: a target alpha of 0 on a tint at 0.5 still ends at
  // 0.5.
  const Color goal = useAlpha ? target : target.WithAlpha(tint.A);
  // A zero, negative or NaN duration lands on the goal at once, with no tween made.
  if (!(duration > 0.0f) || tint == goal) {
    tint = goal;
    return;
  }
  tintFade = GetApplication()
                 .Tweens()
                 .To([this] { return tint; }, [this](Color value) { tint = value; }, goal, duration)
                 .SetEase(Ease::Linear)
                 .SetUpdate(ignoreTimeScale)
                 .SetLink(GetId());
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(tint.WithAlpha(alpha), duration, ignoreTimeScale, true);
}

RectTransform& Graphic::GetRectTransform() { return RectTransform::Of(GetGameObject()); }

const RectTransform* Graphic::FindRectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(true); }

Rect Graphic::DrawRect() const {
  const RectTransform* rect = FindRectTransform();
  return rect != nullptr ? rect->GetRect() : Rect{};
}

const Mesh& Graphic::GetMesh() {
  const Canvas* canvas = GetCanvas();
  // Having no canvas is kept distinct from a scale of 1, so moving under an unscaled canvas still
  // rebuilds the mesh.
  const std::optional<float> scale = canvas != nullptr ? std::optional<float>(canvas->ScaleFactor()) : std::nullopt;
  const Rect rect = DrawRect();
  if (verticesDirty || IsMeshStale() || rect != builtRect || color != builtColor || scale != builtScale) {
    const RectTransform* rectTransform = FindRectTransform();
    const MeshBuildContext context{rect, rectTransform != nullptr ? rectTransform->Pivot() : glm::vec2(0.5f), color,
                                   scale};
    // PopulateMesh appends, so the old vertices have to go first.
    builtMesh.Clear();
    PopulateMesh(builtMesh, context);
    builtRect = rect;
    builtColor = color;
    builtScale = scale;
    verticesDirty = false;
  }
  return builtMesh;
}

void Graphic::PopulateMesh(Mesh& target, const MeshBuildContext& context) {
  AddQuad(target, context.LocalRect, context.Color);
}

void Graphic::AddQuad(Mesh& target, const Rect& rect, const Color& quadColor, glm::vec2 uvMin, glm::vec2 uvMax) {
  // Corners run bottom-left, top-left, top-right, bottom-right with y up, and the two triangles
  // share the diagonal from first to first + 2. Indices are relative to first, so several quads
  // can go into one mesh.
  const std::uint32_t first = target.AddVertex(glm::vec3(rect.X, rect.Y, 0.0f), quadColor, uvMin);
  target.AddVertex(glm::vec3(rect.X, rect.Y + rect.Height, 0.0f), quadColor, glm::vec2(uvMin.x, uvMax.y));
  target.AddVertex(glm::vec3(rect.X + rect.Width, rect.Y + rect.Height, 0.0f), quadColor, uvMax);
  target.AddVertex(glm::vec3(rect.X + rect.Width, rect.Y, 0.0f), quadColor, glm::vec2(uvMax.x, uvMin.y));
  target.AddTriangle(first, first + 1, first + 2);
  target.AddTriangle(first + 2, first + 3, first);
}

bool Graphic::RaycastRect(const Ray& ray, glm::vec3& point, float& distance) const {
  const RectTransform* rectTransform = FindRectTransform();
  if (rectTransform == nullptr) return false;
  const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
  const glm::mat4 toLocal = glm::inverse(toWorld);
  const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.Origin, 1.0f));
  // The w of 0 keeps translation out of the direction, while the origin above needs it with a w of
  // 1.
  const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.Direction, 0.0f));
  // Seen edge-on the rectangle has no inside.
  if (std::abs(direction.z) < 1e-12f) return false;
  // The local direction keeps the world ray's parameter, so t is the world distance.
  const float t = -origin.z / direction.z;
  // The rectangle lies in the local plane z = 0. An origin z of -10 and a direction z of 2 give t
  // = 5; a negative t means the plane is behind the ray's start.
  if (t < 0.0f) return false;
  const glm::vec3 local = origin + direction * t;
  if (!rectTransform->GetRect().Contains(glm::vec2(local))) return false;
  point = ray.GetPoint(t);
  distance = t;
  return true;
}

}  // namespace Engine::UI
