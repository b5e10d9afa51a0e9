#pragma once
// The colliders of one application and the ray casts over them. Colliders join when enabled
// on an active object and leave when disabled or destroyed. Queries allocate nothing beyond
// what the caller's output vector needs.

#include <limits>
#include <vector>

#include "Engine/Physics/Ray.h"

namespace Engine {

class Collider;
struct RaycastHit;

struct LayerMask {
  static constexpr unsigned Everything = ~0u;
  // Objects on this layer are left out of DefaultRaycastLayers.
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr unsigned DefaultRaycastLayers = Everything & ~(1u << IgnoreRaycastLayer);
  static constexpr unsigned Of(int layer) { return 1u << static_cast<unsigned>(layer); }
};

class PhysicsScene {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  void Add(Collider& collider);
  void Remove(Collider& collider);
  const std::vector<Collider*>& Colliders() const { return colliders; }

  // The nearest hit within maxDistance among colliders whose object's layer is in
  // layerMask; on a tie the collider enabled first wins.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
               unsigned layerMask = LayerMask::DefaultRaycastLayers) const;
  // Appends every hit, nearest first; returns how many it appended.
  int RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = Infinity,
                 unsigned layerMask = LayerMask::DefaultRaycastLayers) const;

 private:
  std::vector<Collider*> colliders;
};

}  // namespace Engine
