#pragma once
// A sprite (by name; the front end draws the named icon, procedurally) or a plain coloured
// rectangle when the name is empty. A filled image shows only a part of itself: a bar that
// grows horizontally or vertically from an edge, or a pie that grows around the centre, by
// fillAmount 0..1. The fill is geometry: the mesh covers exactly the shown part, with
// texture coordinates of the whole sprite.
//
// Files name the image type "imageType": "type" is the key that names a component's type.

#include <array>
#include <string>
#include <tuple>

#include <glm/vec2.hpp>

#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/LayoutRebuilder.h"

namespace Engine::UI {

enum class ImageType { Simple, Filled };
constexpr auto EnumEntries(ImageType) {
  return std::array{EnumEntry{"Simple", ImageType::Simple}, EnumEntry{"Filled", ImageType::Filled}};
}

enum class FillMethod { Horizontal, Vertical, Radial360 };
constexpr auto EnumEntries(FillMethod) {
  return std::array{EnumEntry{"Horizontal", FillMethod::Horizontal}, EnumEntry{"Vertical", FillMethod::Vertical},
                    EnumEntry{"Radial360", FillMethod::Radial360}};
}

// fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0
// bottom, 1 right, 2 top, 3 left.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic, public ILayoutElement {
 public:
  GraphicKind Kind() const override { return GraphicKind::Image; }

  const std::string& Sprite() const { return sprite; }
  void SetSprite(std::string spriteName) {
    if (sprite == spriteName) return;
    sprite = std::move(spriteName);
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  ImageType Type() const { return type; }
  void SetType(ImageType value);
  FillMethod GetFillMethod() const { return fillMethod; }
  void SetFillMethod(FillMethod value);
  int FillOrigin() const { return fillOrigin; }
  void SetFillOrigin(int value);
  float FillAmount() const { return fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float value);
  bool FillClockwise() const { return fillClockwise; }
  void SetFillClockwise(bool value);
  bool PreserveAspect() const { return preserveAspect; }
  void SetPreserveAspect(bool value) {
    if (preserveAspect == value) return;
    preserveAspect = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  // The sprite's own size in canvas units; zero when unknown. It gives the image's preferred
  // size and, with preserveAspect, the shape the image keeps inside its rectangle.
  glm::vec2 SpriteSize() const { return spriteSize; }
  void SetSpriteSize(glm::vec2 value) {
    if (spriteSize == value) return;
    spriteSize = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }

  float PreferredSize(Axis axis) const override;

  static constexpr auto Fields() {
    return std::tuple_cat(Graphic::Fields(),
                          std::tuple{Field("sprite", &Image::sprite), Field("imageType", &Image::type),
                                     Field("fillMethod", &Image::fillMethod), Field("fillOrigin", &Image::fillOrigin),
                                     Field("fillAmount", &Image::fillAmount),
                                     Field("fillClockwise", &Image::fillClockwise),
                                     Field("preserveAspect", &Image::preserveAspect),
                                     Field("spriteSize", &Image::spriteSize)});
  }

 protected:
  void PopulateMesh(Mesh& mesh, const MeshBuildContext& context) override;
  Rect DrawRect() const override;
  bool IsMeshStale() const override;

 private:
  void FillLinear(Mesh& mesh, const MeshBuildContext& context) const;
  void FillRadial(Mesh& mesh, const MeshBuildContext& context) const;

  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  glm::vec2 spriteSize{0.0f};
  // What the last mesh was built with.
  struct Built {
    ImageType Type;
    FillMethod Method;
    int Origin;
    float Amount;
    bool Clockwise;
    friend bool operator==(const Built&, const Built&) = default;
  };
  Built built{};
  Built Current() const { return {type, fillMethod, fillOrigin, fillAmount, fillClockwise}; }
};

}  // namespace Engine::UI
