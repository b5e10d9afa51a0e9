/*
 * Paints small square icons from signed distance functions. PaintSprite makes a Painter of float
 * pixels, looks the name up in a table and runs the matching paint function, or paints a coloured
 * square with a letter when there is none. Paint functions stack Fill and Outlined calls, each
 * blended over what is already there, so the order of calls decides what covers what. Store turns
 * the result into bytes at the end. Shapes combine by arithmetic on distances: min joins two, max
 * keeps their overlap.
 */
#include "Frontend/ProceduralSprites.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include <SDL_ttf.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "Frontend/FontLibrary.h"

namespace Frontend {

namespace {

using glm::vec2;
// A shape as a signed distance in icon units (0..1 across, y down): negative inside.
using Shape = std::function<float(vec2)>;

constexpr Engine::Color Outline{0.12f, 0.10f, 0.10f, 0.85f};

float Circle(vec2 p, vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// half includes the rounded corners: the box is shrunk by radius, measured, then grown back. The
// length term measures points outside, the min term those inside. With half height equal to
// radius, as in PaintWood, the ends become half circles.
float RoundedBox(vec2 p, vec2 centre, vec2 half, float radius) {
  const vec2 q = glm::abs(p - centre) - half + vec2(radius);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Keeps the smallest squared distance to an edge and takes one square root at the end. The sign
// flips for each edge crossed by a horizontal ray from p, so an odd count means inside; this works
// for concave outlines such as the arrow and for either winding. points must not be empty, since
// points[0] is read at once.
float Polygon(vec2 p, std::span<const vec2> points) {
  float distance = glm::dot(p - points[0], p - points[0]);
  float sign = 1.0f;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i, ++i) {
    const vec2 edge = points[j] - points[i];
    const vec2 w = p - points[i];
    // The clamp stops the nearest point at the ends of the edge.
    const vec2 b = w - edge * std::clamp(glm::dot(w, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
    distance = std::min(distance, glm::dot(b, b));
    const bool c1 = p.y >= points[i].y;
    const bool c2 = p.y < points[j].y;
    const bool c3 = edge.x * w.y > edge.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(distance);
}

// A band centred on the shape's edge: PaintCoin's circle of 0.32 with half width 0.018 gives a
// ring from 0.302 to 0.338.
float Ring(float distance, float halfWidth) { return std::abs(distance) - halfWidth; }

// Turns the sampled point, so a shape evaluated at the result appears turned the other way. With y
// down, a positive angle moves the point clockwise on screen and the shape anticlockwise.
vec2 Rotate(vec2 p, vec2 centre, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const vec2 d = p - centre;
  return centre + vec2(c * d.x - s * d.y, s * d.x + c * d.y);
}

Engine::Color Hex(unsigned rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
          static_cast<float>(rgb & 0xFFu) / 255.0f, alpha};
}

// Straight-alpha float pixels, composited back to front.
class Painter {
 public:
  explicit Painter(int pixels) : size(pixels), pixelsRgba(static_cast<std::size_t>(pixels * pixels) * 4, 0.0f) {}

  // Paints colour where shape is; grow widens the shape by that many pixels (outlines);
  // gradient lightens the top and darkens the bottom by that fraction.
  void Fill(const Shape& shape, Engine::Color colour, float grow = 0.0f, float gradient = 0.0f) {
    const float scale = static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const vec2 p((static_cast<float>(x) + 0.5f) / scale, (static_cast<float>(y) + 0.5f) / scale);
        // Distance in pixels becomes a smooth edge one pixel wide: half a pixel inside gives 1, on
        // the edge 0.5, half a pixel outside 0. A grow of 2 shifts that ramp out by two pixels.
        const float coverage = std::clamp(0.5f - (shape(p) * scale - grow), 0.0f, 1.0f);
        if (coverage <= 0.0f) continue;
        // A gradient of 0.25 runs from about 1.25 at the top to 0.75 at the bottom; the cap at 1
        // below keeps lightened channels in range.
        const float shade = 1.0f + gradient * (0.5f - p.y) * 2.0f;
        Blend(x, y, {std::min(1.0f, colour.R * shade), std::min(1.0f, colour.G * shade),
                     std::min(1.0f, colour.B * shade), colour.A * coverage});
      }
    }
  }

  // Shape with a dark outline around it.
  void Outlined(const Shape& shape, Engine::Color colour, float gradient = 0.2f) {
    Fill(shape, Outline, OutlinePixels());
    Fill(shape, colour, 0.0f, gradient);
  }

  // Source-over for straight alpha: colours are weighted by alpha, then divided by the new alpha.
  // White at 0.45 over opaque black gives alpha 1 and grey 0.45. x and y are not checked here, so
  // callers must keep them within the image.
  void Blend(int x, int y, Engine::Color source) {
    float* d = &pixelsRgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
    const float outA = source.A + d[3] * (1.0f - source.A);
    // Clear on clear would divide by zero.
    if (outA <= 0.0f) return;
    d[0] = (source.R * source.A + d[0] * d[3] * (1.0f - source.A)) / outA;
    d[1] = (source.G * source.A + d[1] * d[3] * (1.0f - source.A)) / outA;
    d[2] = (source.B * source.A + d[2] * d[3] * (1.0f - source.A)) / outA;
    d[3] = outA;
  }

  // A fortieth of the icon, at least one pixel: 128 gives 3.2, 32 gives 1.
  float OutlinePixels() const { return std::max(1.0f, static_cast<float>(size) / 40.0f); }
  int Size() const { return size; }

  // Replaces what rgba held; its length becomes size x size x 4. Values are rounded, so 0.85
  // becomes 217.
  void Store(std::vector<std::uint8_t>& rgba) const {
    rgba.resize(pixelsRgba.size());
    for (std::size_t i = 0; i < pixelsRgba.size(); ++i) {
      rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(pixelsRgba[i], 0.0f, 1.0f) * 255.0f));
    }
  }

 private:
  int size;
  std::vector<float> pixelsRgba;
};

// The lambdas may capture c by reference because Fill runs them before it returns.
void PaintCoin(Painter& paint) {
  const vec2 c(0.5f, 0.5f);
  paint.Outlined([&](vec2 p) { return Circle(p, c, 0.42f); }, Hex(0xE9A321), 0.25f);
  paint.Fill([&](vec2 p) { return Circle(p, c, 0.32f); }, Hex(0xF7C948), 0.0f, 0.3f);
  paint.Fill([&](vec2 p) { return Ring(Circle(p, c, 0.32f), 0.018f); }, Hex(0xC27C12));
  // An embossed mark in the middle.
  paint.Fill([&](vec2 p) { return RoundedBox(p, c, vec2(0.05f, 0.15f), 0.04f); }, Hex(0xD68F17));
  paint.Fill([&](vec2 p) { return Circle(p, vec2(0.36f, 0.34f), 0.07f); }, Engine::Color(1, 1, 1, 0.45f));
}

void PaintWood(Painter& paint) {
  // half is half the length. The cut end sits at the centre of the right-hand rounding: 0.47 +
  // 0.36 - 0.15 = 0.68 for the first log.
  const auto log = [&](vec2 centre, float half, float radius) {
    paint.Outlined([=](vec2 p) { return RoundedBox(p, centre, vec2(half, radius), radius); }, Hex(0x9B6433), 0.25f);
    const vec2 end(centre.x + half - radius, centre.y);
    paint.Fill([=](vec2 p) { return Circle(p, end, radius * 0.92f); }, Hex(0xE2B679));
    paint.Fill([=](vec2 p) { return Ring(Circle(p, end, radius * 0.5f), 0.012f); }, Hex(0xB9844C));
    paint.Fill([=](vec2 p) { return Circle(p, end, radius * 0.16f); }, Hex(0xB9844C));
  };
  // The lower log comes first, so the upper one's outline runs over its top edge.
  log(vec2(0.47f, 0.66f), 0.36f, 0.15f);
  log(vec2(0.53f, 0.36f), 0.32f, 0.14f);
}

// min joins bulb and neck into one shape, so the outline has no seam where they meet. max cuts the
// inner circle at y 0.56, since 0.56 - p.y is negative only below that level. The stopper comes
// after the flask and covers the top of its neck.
void PaintPotion(Painter& paint) {
  const vec2 bulb(0.5f, 0.64f);
  const Shape flask = [=](vec2 p) {
    return std::min(Circle(p, bulb, 0.28f), RoundedBox(p, vec2(0.5f, 0.30f), vec2(0.09f, 0.14f), 0.03f));
  };
  paint.Fill(flask, Outline, paint.OutlinePixels());
  paint.Fill(flask, Hex(0xDDEAF5, 0.95f));
  // The liquid fills the bulb below its middle.
  paint.Fill([=](vec2 p) { return std::max(Circle(p, bulb, 0.24f), 0.56f - p.y); }, Hex(0xB04FE0), 0.0f, 0.35f);
  paint.Outlined([](vec2 p) { return RoundedBox(p, vec2(0.5f, 0.13f), vec2(0.11f, 0.06f), 0.025f); }, Hex(0xA0683A));
  paint.Fill([=](vec2 p) { return Circle(p, vec2(0.39f, 0.56f), 0.05f); }, Engine::Color(1, 1, 1, 0.6f));
}

// One outline goes under the whole book, and the parts have none of their own. The pages reach x
// 0.82 and the cover 0.75, so a strip of paper shows on the right.
void PaintBook(Painter& paint) {
  paint.Fill([](vec2 p) { return RoundedBox(p, vec2(0.53f, 0.5f), vec2(0.30f, 0.39f), 0.04f); }, Outline,
             paint.OutlinePixels());
  paint.Fill([](vec2 p) { return RoundedBox(p, vec2(0.56f, 0.52f), vec2(0.26f, 0.35f), 0.02f); }, Hex(0xF5ECD2));
  paint.Fill([](vec2 p) { return RoundedBox(p, vec2(0.49f, 0.48f), vec2(0.26f, 0.36f), 0.04f); }, Hex(0x3E6FC2), 0.0f,
             0.25f);
  paint.Fill([](vec2 p) { return RoundedBox(p, vec2(0.27f, 0.48f), vec2(0.04f, 0.36f), 0.02f); }, Hex(0x2B4F8C));
  paint.Fill([](vec2 p) { return RoundedBox(p, vec2(0.53f, 0.36f), vec2(0.14f, 0.06f), 0.015f); }, Hex(0xF2C94C));
}

// The corner arrays are static so that the lambdas can use them without capturing.
void PaintGem(Painter& paint) {
  static constexpr std::array<vec2, 5> outline{vec2(0.30f, 0.18f), vec2(0.70f, 0.18f), vec2(0.90f, 0.40f),
                                               vec2(0.50f, 0.88f), vec2(0.10f, 0.40f)};
  static constexpr std::array<vec2, 4> crown{vec2(0.30f, 0.18f), vec2(0.70f, 0.18f), vec2(0.90f, 0.40f),
                                             vec2(0.10f, 0.40f)};
  static constexpr std::array<vec2, 3> facet{vec2(0.32f, 0.40f), vec2(0.68f, 0.40f), vec2(0.50f, 0.86f)};
  paint.Outlined([](vec2 p) { return Polygon(p, outline); }, Hex(0x1FA9D6), 0.1f);
  paint.Fill([](vec2 p) { return Polygon(p, crown); }, Hex(0x7FDBF5));
  paint.Fill([](vec2 p) { return Polygon(p, facet); }, Hex(0x45C3EA));
  paint.Fill([](vec2 p) { return Circle(p, vec2(0.38f, 0.27f), 0.05f); }, Engine::Color(1, 1, 1, 0.7f));
}

void PaintSword(Painter& paint) {
  static constexpr std::array<vec2, 5> blade{vec2(0.50f, 0.04f), vec2(0.575f, 0.14f), vec2(0.575f, 0.64f),
                                             vec2(0.425f, 0.64f), vec2(0.425f, 0.14f)};
  const vec2 centre(0.5f, 0.5f);
  // Tipped towards the upper right, as icons usually hold it.
  const auto turned = [centre](const Shape& shape) {
    return [=](vec2 p) { return shape(Rotate(p, centre, -0.785398f)); };
  };
  const Shape bladeShape = [](vec2 p) { return Polygon(p, blade); };
  const Shape guard = [](vec2 p) { return RoundedBox(p, vec2(0.5f, 0.67f), vec2(0.19f, 0.035f), 0.03f); };
  const Shape grip = [](vec2 p) { return RoundedBox(p, vec2(0.5f, 0.79f), vec2(0.045f, 0.10f), 0.02f); };
  const Shape pommel = [](vec2 p) { return Circle(p, vec2(0.5f, 0.91f), 0.055f); };
  // All outlines go down before the colours; otherwise a later part's outline would cut across a
  // part already filled.
  for (const Shape& part : {bladeShape, guard, grip, pommel}) paint.Fill(turned(part), Outline, paint.OutlinePixels());
  paint.Fill(turned(bladeShape), Hex(0xD3DCE3));
  paint.Fill(turned([](vec2 p) { return RoundedBox(p, vec2(0.5f, 0.38f), vec2(0.012f, 0.25f), 0.01f); }), Hex(0x9AA8B3));
  paint.Fill(turned(grip), Hex(0x7A4A2A));
  paint.Fill(turned(guard), Hex(0xE0A526));
  paint.Fill(turned(pommel), Hex(0xE0A526));
}

void PaintHeart(Painter& paint) {
  static constexpr std::array<vec2, 3> point{vec2(0.135f, 0.47f), vec2(0.865f, 0.47f), vec2(0.5f, 0.86f)};
  const Shape heart = [](vec2 p) {
    return std::min({Circle(p, vec2(0.32f, 0.38f), 0.2f), Circle(p, vec2(0.68f, 0.38f), 0.2f), Polygon(p, point)});
  };
  paint.Outlined(heart, Hex(0xE5414F), 0.3f);
  paint.Fill([](vec2 p) { return Circle(p, vec2(0.30f, 0.33f), 0.065f); }, Engine::Color(1, 1, 1, 0.55f));
}

// Zero gradient leaves the white even, so a tint looks the same from top to bottom.
void PaintArrowRight(Painter& paint) {
  static constexpr std::array<vec2, 7> arrow{vec2(0.12f, 0.40f), vec2(0.52f, 0.40f), vec2(0.52f, 0.18f),
                                             vec2(0.88f, 0.50f), vec2(0.52f, 0.82f), vec2(0.52f, 0.60f),
                                             vec2(0.12f, 0.60f)};
  // White, so an image's colour tints it.
  paint.Outlined([](vec2 p) { return Polygon(p, arrow); }, Engine::Color::White(), 0.0f);
}

// Two eyes looking ahead, shared by the creature icons.
void Eyes(Painter& paint, vec2 left, vec2 right, float radius, Engine::Color white = Engine::Color::White()) {
  // Both pupils shift the same way, right and slightly down. At half the radius they reach about
  // 0.77 of the way out, so they stay inside the white.
  for (const vec2 eye : {left, right}) {
    paint.Fill([=](vec2 p) { return Circle(p, eye, radius); }, white);
    paint.Fill([=](vec2 p) { return Circle(p, eye + vec2(radius * 0.25f, radius * 0.1f), radius * 0.5f); },
               Hex(0x1B1B22));
  }
}

void PaintSlime(Painter& paint) {
  const Shape body = [](vec2 p) {
    return std::min(Circle(p, vec2(0.5f, 0.52f), 0.30f), RoundedBox(p, vec2(0.5f, 0.70f), vec2(0.38f, 0.14f), 0.12f));
  };
  paint.Outlined(body, Hex(0x6CCB5F), 0.3f);
  paint.Fill([](vec2 p) { return Circle(p, vec2(0.38f, 0.38f), 0.06f); }, Engine::Color(1, 1, 1, 0.55f));
  Eyes(paint, vec2(0.40f, 0.56f), vec2(0.60f, 0.56f), 0.065f);
}

void PaintSpider(Painter& paint) {
  const Shape legs = [](vec2 p) {
    float d = 1.0f;
    for (int side = -1; side <= 1; side += 2) {
      for (int i = 0; i < 4; ++i) {
        // Each leg runs from the middle up to a knee and down to a foot. On the right, leg 0 goes
        // from (0.5, 0.40) over (0.80, 0.30) to (0.90, 0.52); the next ones start 0.09 lower each.
        const float y = 0.40f + 0.09f * static_cast<float>(i);
        const vec2 knee(0.5f + static_cast<float>(side) * 0.30f, y - 0.10f);
        const vec2 foot(0.5f + static_cast<float>(side) * 0.40f, y + 0.12f);
        const vec2 hip(0.5f, y);
        const auto segment = [&](vec2 a, vec2 b) {
          const vec2 ab = b - a;
          const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
          return glm::length(p - (a + ab * t)) - 0.022f;
        };
        d = std::min({d, segment(hip, knee), segment(knee, foot)});
      }
    }
    return d;
  };
  const Shape body = [](vec2 p) {
    return std::min(Circle(p, vec2(0.5f, 0.60f), 0.20f), Circle(p, vec2(0.5f, 0.36f), 0.13f));
  };
  // Legs before body, so the body hides where they meet.
  paint.Fill(legs, Outline, paint.OutlinePixels());
  paint.Fill(legs, Hex(0x4A3B57));
  paint.Outlined(body, Hex(0x5E4B70), 0.3f);
  Eyes(paint, vec2(0.45f, 0.35f), vec2(0.55f, 0.35f), 0.04f, Hex(0xF25C54));
}

void PaintImp(Painter& paint) {
  static constexpr std::array<vec2, 3> leftHorn{vec2(0.24f, 0.40f), vec2(0.36f, 0.30f), vec2(0.18f, 0.12f)};
  static constexpr std::array<vec2, 3> rightHorn{vec2(0.76f, 0.40f), vec2(0.64f, 0.30f), vec2(0.82f, 0.12f)};
  const Shape horns = [](vec2 p) { return std::min(Polygon(p, leftHorn), Polygon(p, rightHorn)); };
  // The horns come before the head, which covers their bases.
  paint.Outlined(horns, Hex(0xF1E3C6), 0.1f);
  paint.Outlined([](vec2 p) { return Circle(p, vec2(0.5f, 0.55f), 0.32f); }, Hex(0xD9534F), 0.3f);
  Eyes(paint, vec2(0.39f, 0.52f), vec2(0.61f, 0.52f), 0.06f, Hex(0xFFD54F));
  paint.Fill([](vec2 p) { return RoundedBox(p, vec2(0.5f, 0.70f), vec2(0.12f, 0.025f), 0.02f); }, Hex(0x5C1A1A));
}

void PaintDruid(Painter& paint) {
  static constexpr std::array<vec2, 5> hood{vec2(0.5f, 0.08f), vec2(0.84f, 0.50f), vec2(0.80f, 0.90f),
                                            vec2(0.20f, 0.90f), vec2(0.16f, 0.50f)};
  paint.Outlined([](vec2 p) { return Polygon(p, hood); }, Hex(0x3E8E4E), 0.3f);
  paint.Fill([](vec2 p) { return Circle(p, vec2(0.5f, 0.55f), 0.19f); }, Hex(0xF0C8A0));
  // A white beard and a leaf on the hood.
  paint.Fill([](vec2 p) { return Circle(p, vec2(0.5f, 0.72f), 0.14f); }, Hex(0xF4F1EA));
  // The sample point turns by 0.6 radians about the leaf's own centre, which tilts the leaf to the
  // left without moving it.
  paint.Fill([](vec2 p) { return RoundedBox(Rotate(p, vec2(0.5f, 0.24f), 0.6f), vec2(0.5f, 0.24f), vec2(0.05f, 0.09f), 0.05f); },
             Hex(0x9BE07A));
  Eyes(paint, vec2(0.44f, 0.52f), vec2(0.56f, 0.52f), 0.035f);
}

void PaintAssassin(Painter& paint) {
  static constexpr std::array<vec2, 5> hood{vec2(0.5f, 0.08f), vec2(0.82f, 0.45f), vec2(0.78f, 0.90f),
                                            vec2(0.22f, 0.90f), vec2(0.18f, 0.45f)};
  paint.Outlined([](vec2 p) { return Polygon(p, hood); }, Hex(0x34343F), 0.3f);
  paint.Fill([](vec2 p) { return RoundedBox(p, vec2(0.5f, 0.52f), vec2(0.2f, 0.07f), 0.06f); }, Hex(0x15151B));
  Eyes(paint, vec2(0.42f, 0.52f), vec2(0.58f, 0.52f), 0.035f, Hex(0xE5E8F0));
  paint.Fill([](vec2 p) { return RoundedBox(p, vec2(0.5f, 0.76f), vec2(0.26f, 0.035f), 0.02f); }, Hex(0xB0302C));
}

// Plain fills for stretched bars: opaque to the edges, so any size keeps the colour.
void PaintBar(Painter& paint, Engine::Color colour) {
  // The box spans the whole icon. An edge pixel's centre lies half a pixel inside, so with grow 1
  // it comes to 0.5 + 0.5 + 1 = 2, clamped to 1, and no rim fades.
  paint.Fill([](vec2 p) { return RoundedBox(p, vec2(0.5f), vec2(0.5f), 0.0f); }, colour, 1.0f, 0.25f);
}
void PaintBarBgUnit(Painter& paint) { PaintBar(paint, Hex(0x1E2A1E, 0.85f)); }
void PaintBarBgEnemy(Painter& paint) { PaintBar(paint, Hex(0x2A1C1C, 0.85f)); }
void PaintBarFillUnit(Painter& paint) { PaintBar(paint, Hex(0x5FD35A)); }
void PaintBarFillEnemy(Painter& paint) { PaintBar(paint, Hex(0xE5484D)); }

void PaintLevelUnit(Painter& paint) { paint.Outlined([](vec2 p) { return Circle(p, vec2(0.5f), 0.44f); }, Hex(0x3B82D6), 0.3f); }
void PaintLevelEnemy(Painter& paint) { paint.Outlined([](vec2 p) { return Circle(p, vec2(0.5f), 0.44f); }, Hex(0xC8413C), 0.3f); }

// Same outer radius as the success mark, so swapping one for the other keeps the size.
void PaintWaveMarkEmpty(Painter& paint) {
  paint.Outlined([](vec2 p) { return Circle(p, vec2(0.5f), 0.40f); }, Hex(0x6B6F78), 0.2f);
  paint.Fill([](vec2 p) { return Circle(p, vec2(0.5f), 0.24f); }, Hex(0x3D4048));
}

void PaintWaveMarkSuccess(Painter& paint) {
  static constexpr std::array<vec2, 6> tick{vec2(0.28f, 0.50f), vec2(0.36f, 0.42f), vec2(0.46f, 0.53f),
                                            vec2(0.66f, 0.31f), vec2(0.74f, 0.39f), vec2(0.46f, 0.69f)};
  paint.Outlined([](vec2 p) { return Circle(p, vec2(0.5f), 0.40f); }, Hex(0xF2B825), 0.3f);
  paint.Fill([](vec2 p) { return Polygon(p, tick); }, Engine::Color::White());
}

std::string Lower(std::string_view name) {
  std::string lower(name);
  // tolower needs a value in the unsigned char range; a negative char would be undefined
  // behaviour.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

using PaintFunction = void (*)(Painter&);

struct Known {
  std::string_view Name;
  PaintFunction Paint;
};

// Names must be lower case, because Find lowers the request before comparing. The array size must
// follow the entries: with too few, the spare slots hold an empty name and a null Paint.
constexpr std::array<Known, 26> known{
    Known{"coin", PaintCoin},
    Known{"wood", PaintWood},
    Known{"potion", PaintPotion},
    Known{"book", PaintBook},
    Known{"gem", PaintGem},
    Known{"sword", PaintSword},
    Known{"heart", PaintHeart},
    Known{"arrowright", PaintArrowRight},
    // The unit kinds, by kind name and by the names the unit icon table gives them.
    Known{"slime", PaintSlime},
    Known{"spider", PaintSpider},
    Known{"imp", PaintImp},
    Known{"druid", PaintDruid},
    Known{"assassin", PaintAssassin},
    Known{"unit_slime", PaintSlime},
    Known{"unit_spider", PaintSpider},
    Known{"unit_imp", PaintImp},
    Known{"unit_druid", PaintDruid},
    Known{"unit_assassin", PaintAssassin},
    // The battle head-up display: bar backgrounds and fills, level backgrounds, wave marks.
    Known{"bar_bg_unit", PaintBarBgUnit},
    Known{"bar_bg_enemy", PaintBarBgEnemy},
    Known{"bar_fill_unit", PaintBarFillUnit},
    Known{"bar_fill_enemy", PaintBarFillEnemy},
    Known{"level_unit", PaintLevelUnit},
    Known{"level_enemy", PaintLevelEnemy},
    Known{"wave_mark_empty", PaintWaveMarkEmpty},
    Known{"wave_mark_success", PaintWaveMarkSuccess}};

PaintFunction Find(std::string_view name) {
  const std::string lower = Lower(name);
  for (const Known& entry : known) {
    if (entry.Name == lower) return entry.Paint;
  }
  return nullptr;
}

// FNV-1a: the same colour for a name on every run and machine.
std::uint32_t Hash(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    // Through unsigned char, so bytes from 0x80 up hash alike whether char is signed or not.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// hue, from 0 to 1, picks one of six sectors, and f is the position within it. Hue 0.5, saturation
// 0.5 and value 0.8 give sector 3, f 0, p 0.4 and q 0.8, so (0.4, 0.8, 0.8). The modulo brings hue
// 1 back to sector 0.
Engine::Color FromHsv(float hue, float saturation, float value) {
  const float h = hue * 6.0f;
  const int sector = static_cast<int>(std::floor(h)) % 6;
  const float f = h - std::floor(h);
  const float p = value * (1 - saturation);
  const float q = value * (1 - saturation * f);
  const float t = value * (1 - saturation * (1 - f));
  switch (sector) {
    case 0: return {value, t, p};
    case 1: return {q, value, p};
    case 2: return {p, value, t};
    case 3: return {p, q, value};
    case 4: return {t, p, value};
    default: return {value, p, q};
  }
}

// name must not be empty, as its first byte is read at once. A failed font or surface step returns
// early and leaves the square without a letter.
void PaintLetter(Painter& paint, std::string_view name, FontLibrary& fonts) {
  // The first character, whole (UTF-8), upper-cased when it is ASCII.
  std::size_t length = 1;
  // The lead byte tells the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. The min below covers
  // a name cut off in mid-character.
  const auto lead = static_cast<unsigned char>(name[0]);
  if (lead >= 0xF0) length = 4;
  else if (lead >= 0xE0) length = 3;
  else if (lead >= 0xC0) length = 2;
  std::string letter(name.substr(0, std::min(length, name.size())));
  if (letter.size() == 1) letter[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
  TTF_Font* font = fonts.Get(static_cast<int>(static_cast<float>(paint.Size()) * 0.62f), true);
  if (font == nullptr) return;
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rendered(
      TTF_RenderUTF8_Blended(font, letter.c_str(), SDL_Color{255, 255, 255, 255}), &SDL_FreeSurface);
  if (!rendered) return;
  // Converted so that the bytes lie in memory as R, G, B, A, which the loop below reads by index.
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> glyph(
      SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
  if (!glyph || SDL_LockSurface(glyph.get()) != 0) return;
  // Negative when the glyph is larger than the icon, so the loop skips pixels outside before Blend
  // indexes them.
  const int left = (paint.Size() - glyph->w) / 2;
  const int top = (paint.Size() - glyph->h) / 2;
  for (int y = 0; y < glyph->h; ++y) {
    // Rows are pitch bytes apart, which can be more than the width times 4.
    const auto* row = static_cast<const std::uint8_t*>(glyph->pixels) + static_cast<std::ptrdiff_t>(y) * glyph->pitch;
    for (int x = 0; x < glyph->w; ++x) {
      const int px = left + x;
      const int py = top + y;
      if (px < 0 || py < 0 || px >= paint.Size() || py >= paint.Size()) continue;
      const std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * 4;
      if (pixel[3] == 0) continue;
      paint.Blend(px, py, {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f});
    }
  }
  SDL_UnlockSurface(glyph.get());
}

}  // namespace

bool IsKnownSprite(std::string_view name) { return Find(name) != nullptr; }

// The hue takes whole degrees, 0 to 359, and higher hash bits choose a saturation from 0.45 to
// 0.64. The name is hashed as spelt, so unlike in the table lookup, case matters.
Engine::Color FallbackSpriteColor(std::string_view name) {
  const std::uint32_t hash = Hash(name);
  const float hue = static_cast<float>(hash % 360u) / 360.0f;
  const float saturation = 0.45f + static_cast<float>((hash >> 9) % 20u) / 100.0f;
  return FromHsv(hue, saturation, 0.80f);
}

void PaintSprite(std::string_view name, int size, FontLibrary* fonts, std::vector<std::uint8_t>& rgba) {
  // A size of 0 or less paints one pixel, so rgba gets at least 4 bytes.
  Painter paint(std::max(1, size));
  if (const PaintFunction painter = Find(name)) {
    painter(paint);
  } else {
    paint.Outlined([](vec2 p) { return RoundedBox(p, vec2(0.5f), vec2(0.42f), 0.12f); }, FallbackSpriteColor(name), 0.2f);
    // PaintLetter reads the first byte, so an empty name stops here.
    if (!name.empty() && fonts != nullptr) PaintLetter(paint, name, *fonts);
  }
  paint.Store(rgba);
}

}  // namespace Frontend
