#pragma once
// Base of everything a canvas draws: a colour, whether it catches the pointer, a tint that
// selectable transitions fade (multiplied over the colour, so code that sets the colour and a
// button's pressed tint do not fight), and a mesh in the graphic's local space.
//
// The mesh is rebuilt on demand (GetMesh) when SetVerticesDirty was called, or when the
// rectangle, the colour or the canvas scale changed since the last build; rebuilding at the
// same size reuses the mesh's storage. Texts have no mesh: the front end lays out their
// glyphs.

#include <optional>
#include <tuple>

#include <glm/vec3.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Physics/Ray.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/LayoutRebuilder.h"
#include "Engine/UI/Mesh.h"
#include "Engine/UI/MeshBuilder.h"
#include "Engine/UI/Rect.h"

namespace Engine::UI {

class Canvas;
class RectTransform;

enum class GraphicKind { Image, Text, RichText, Mesh };

class Graphic : public Component {
 public:
  virtual GraphicKind Kind() const = 0;

  const Color& GetColor() const { return color; }
  void SetColor(const Color& value);
  bool RaycastTarget() const { return raycastTarget; }
  // A change counts as a layout change (the event system casts its rays again) and changes
  // the ray-cast targets raycasters keep.
  void SetRaycastTarget(bool value);

  // Multiplied over the colour; white unless a transition changed it.
  const Color& TintColor() const { return tint; }
  // Sets it at once, stopping a running fade.
  void SetTintColor(const Color& value);
  // Fades the tint to target (its alpha too when useAlpha) over duration seconds of real
  // time (ignoreTimeScale) or scaled time. A duration of 0 or less sets it at once.
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
  // Fades only the tint's alpha.
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

  RectTransform& GetRectTransform();
  const RectTransform* FindRectTransform() const;
  // The nearest canvas at or above this object, or null.
  Canvas* GetCanvas() const;

  void SetVerticesDirty() { verticesDirty = true; }
  // False for graphics drawn without one (texts).
  virtual bool HasMesh() const { return true; }
  const Mesh& GetMesh();

  // Meets the ray with the graphic's rectangle (its local z = 0 plane): true with the world
  // point and the distance along the ray.
  bool RaycastRect(const Ray& ray, glm::vec3& point, float& distance) const;

  static constexpr auto Fields() {
    return std::tuple{Field("color", &Graphic::color), Field("raycastTarget", &Graphic::raycastTarget)};
  }

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Fills the mesh; the default is one quad over the rectangle in the graphic's colour.
  virtual void PopulateMesh(Mesh& mesh, const MeshBuildContext& context);
  // The rectangle the mesh is built in; images that keep their sprite's aspect narrow it.
  virtual Rect DrawRect() const;
  // Extra reasons to rebuild, asked by GetMesh.
  virtual bool IsMeshStale() const { return false; }

  static void AddQuad(Mesh& mesh, const Rect& rect, const Color& color, glm::vec2 uvMin = glm::vec2(0.0f),
                      glm::vec2 uvMax = glm::vec2(1.0f));

 private:
  Color color;
  bool raycastTarget = true;
  Color tint;
  Tween tintFade;
  Mesh builtMesh;
  bool verticesDirty = true;
  Rect builtRect;
  Color builtColor;
  std::optional<float> builtScale;
};

}  // namespace Engine::UI
