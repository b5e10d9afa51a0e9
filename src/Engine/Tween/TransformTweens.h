/*
 * Each public helper turns a typed transform into three things: a TweenBinding from Bind, a getter
 * and a setter, the last two reaching the transform through TransformTweenAccess. These go to the
 * non-template functions, which start the tween on the manager. The callables hold the transform's
 * plain address and do not own it, so it must stay at that address while its tweens run; the link
 * to the owner covers its destruction.
 */
#pragma once
// Move, scale, rotate, punch and shake tweens for scene transforms.
//
// The helpers work on any transform type for which TransformTweenAccess is specialised; the
// specialisation says how to read and write the transform and which application and object it
// belongs to. The scene's Transform has one below; tests specialise it for stand-ins.
//
// Every tween made here has the transform's address as its target (so
// Tweens().Kill(&transform) stops them all) and is linked to the owner object, so it never
// writes to a destroyed transform.

#include <concepts>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Application.h"
#include "Engine/Object/Transform.h"
#include "Engine/Tween/TweenManager.h"

namespace Engine {

// Declared without a definition, so a type with no specialisation fails the concept below instead
// of getting some default behaviour.
template <class T>
struct TransformTweenAccess;

// Asks for the whole set of accessors, even if a caller only wants to tween the scale. Reads are
// checked on a const object and may return anything convertible, since the getters convert the
// result. Tweens must return a real TweenManager reference, because Bind keeps its address.
template <class T>
concept TweenableTransform = requires(T& t, const T& c, glm::vec3 v, glm::quat q) {
  { TransformTweenAccess<T>::Tweens(t) } -> std::same_as<TweenManager&>;
  { TransformTweenAccess<T>::Owner(c) } -> std::convertible_to<ObjectId>;
  { TransformTweenAccess<T>::Position(c) } -> std::convertible_to<glm::vec3>;
  // The setters only have to accept the value; what they return is ignored.
  TransformTweenAccess<T>::SetPosition(t, v);
  { TransformTweenAccess<T>::LocalPosition(c) } -> std::convertible_to<glm::vec3>;
  TransformTweenAccess<T>::SetLocalPosition(t, v);
  { TransformTweenAccess<T>::LocalScale(c) } -> std::convertible_to<glm::vec3>;
  TransformTweenAccess<T>::SetLocalScale(t, v);
  { TransformTweenAccess<T>::Rotation(c) } -> std::convertible_to<glm::quat>;
  TransformTweenAccess<T>::SetRotation(t, q);
  { TransformTweenAccess<T>::LocalRotation(c) } -> std::convertible_to<glm::quat>;
  TransformTweenAccess<T>::SetLocalRotation(t, q);
};

// A Transform is a component destroyed with its object, so linking to it is linking to the object.
template <>
struct TransformTweenAccess<Transform> {
  // The manager comes from the transform's own application, so callers do not pass one and cannot
  // pick that of another application.
  static TweenManager& Tweens(Transform& t) { return t.GetApplication().Tweens(); }
  // This id becomes the tween's link, while the target is the address; the two are separate and
  // both are set by Bind.
  static ObjectId Owner(const Transform& t) { return t.GetId(); }
  static glm::vec3 Position(const Transform& t) { return t.Position(); }
  static void SetPosition(Transform& t, glm::vec3 v) { t.SetPosition(v); }
  static glm::vec3 LocalPosition(const Transform& t) { return t.LocalPosition(); }
  static void SetLocalPosition(Transform& t, glm::vec3 v) { t.SetLocalPosition(v); }
  static glm::vec3 LocalScale(const Transform& t) { return t.LocalScale(); }
  static void SetLocalScale(Transform& t, glm::vec3 v) { t.SetLocalScale(v); }
  // Position and Rotation pair with SetPosition and SetRotation, and the Local functions with
  // their Local setters. A pair must stay in one space: a start value read in one and written back
  // in the other would make the transform jump on the first step.
  static glm::quat Rotation(const Transform& t) { return t.Rotation(); }
  static void SetRotation(Transform& t, glm::quat q) { t.SetRotation(q); }
  static glm::quat LocalRotation(const Transform& t) { return t.LocalRotation(); }
  static void SetLocalRotation(Transform& t, glm::quat q) { t.SetLocalRotation(q); }
};

// The untyped building blocks; target and link as described above.
struct TweenBinding {
  // Not owned. When it is null, the functions below return a default Tween and start nothing.
  TweenManager* Manager = nullptr;
  // What the tween is found by when it is to be killed; Bind puts the transform's address here.
  TweenTarget Target;
  // The object whose lifetime bounds the tween.
  ObjectId Link;
};
// Drives all three components together, so each step overwrites whatever another tween wrote to x,
// y or z of the same vector.
Tween TweenVector(const TweenBinding& binding, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set, glm::vec3 to,
                  float duration);
// One component (0 x, 1 y, 2 z) of a vector; the others are left as they are at each step.
Tween TweenVectorAxis(const TweenBinding& binding, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set, int axis,
                      float to, float duration);
// The getter and setter must describe the same rotation, both world or both local.
Tween TweenQuaternion(const TweenBinding& binding, TweenGetter<glm::quat> get, TweenSetter<glm::quat> set,
                      glm::quat to, float duration);
// Takes no end value: the motion is described by the duration and settings alone.
Tween TweenShakeVector(const TweenBinding& binding, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set,
                       float duration, const ShakeSettings& settings);
// The punch vector gives direction and strength together and is passed on to the manager
// unchanged.
Tween TweenPunchVector(const TweenBinding& binding, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set,
                       glm::vec3 punch, float duration, const PunchSettings& settings);

namespace TransformTweensInternal {

// Gathers what every tween of one transform has in common. The values are listed in the member
// order of TweenBinding, which must not change without changing this line. The address is stored
// as a plain const void*, so a move and a scale tween of the same transform get equal targets and
// one Kill stops both.
template <class T>
TweenBinding Bind(T& transform) {
  using Access = TransformTweenAccess<T>;
  return {&Access::Tweens(transform), TweenTarget(static_cast<const void*>(&transform)), Access::Owner(transform)};
}

// The factories from here on capture a pointer, not a copy of the transform, so each call sees its
// current state. Wrapping the result in glm::vec3 fixes the lambda's return type, whatever
// convertible type the specialisation returns.
template <class T>
TweenGetter<glm::vec3> Position(T& t) {
  return [p = &t] { return glm::vec3(TransformTweenAccess<T>::Position(*p)); };
}
// Writes through the specialisation, so any work its setter does also happens at each tween step.
template <class T>
TweenSetter<glm::vec3> SetPosition(T& t) {
  return [p = &t](glm::vec3 v) { TransformTweenAccess<T>::SetPosition(*p, v); };
}
// Counterpart of Position for the value relative to the parent; use it only together with
// SetLocalPosition.
template <class T>
TweenGetter<glm::vec3> LocalPosition(T& t) {
  return [p = &t] { return glm::vec3(TransformTweenAccess<T>::LocalPosition(*p)); };
}
template <class T>
TweenSetter<glm::vec3> SetLocalPosition(T& t) {
  return [p = &t](glm::vec3 v) { TransformTweenAccess<T>::SetLocalPosition(*p, v); };
}
// Scale has only a local form here, so there is no world variant to choose.
template <class T>
TweenGetter<glm::vec3> LocalScale(T& t) {
  return [p = &t] { return glm::vec3(TransformTweenAccess<T>::LocalScale(*p)); };
}
template <class T>
TweenSetter<glm::vec3> SetLocalScale(T& t) {
  return [p = &t](glm::vec3 v) { TransformTweenAccess<T>::SetLocalScale(*p, v); };
}

}  // namespace TransformTweensInternal

// Moves in world space; TweenLocalMove does the same with the local pair.
template <TweenableTransform T>
Tween TweenMove(T& transform, glm::vec3 to, float duration) {
  namespace I = TransformTweensInternal;
  return TweenVector(I::Bind(transform), I::Position(transform), I::SetPosition(transform), to, duration);
}
// The X, Y and Z forms differ only in the component index they pass. They can run side by side on
// one transform, because each step reads the whole position afresh and replaces just its own
// component. Running one beside TweenMove is different: both then write that component, and the
// later write in a frame wins.
template <TweenableTransform T>
Tween TweenMoveX(T& transform, float to, float duration) {
  namespace I = TransformTweensInternal;
  return TweenVectorAxis(I::Bind(transform), I::Position(transform), I::SetPosition(transform), 0, to, duration);
}
template <TweenableTransform T>
Tween TweenMoveY(T& transform, float to, float duration) {
  namespace I = TransformTweensInternal;
  return TweenVectorAxis(I::Bind(transform), I::Position(transform), I::SetPosition(transform), 1, to, duration);
}
template <TweenableTransform T>
Tween TweenMoveZ(T& transform, float to, float duration) {
  namespace I = TransformTweensInternal;
  return TweenVectorAxis(I::Bind(transform), I::Position(transform), I::SetPosition(transform), 2, to, duration);
}

// The end value is a local position, not an offset from the current one: to = (0, 0, 0) brings the
// transform to its parent's origin.
template <TweenableTransform T>
Tween TweenLocalMove(T& transform, glm::vec3 to, float duration) {
  namespace I = TransformTweensInternal;
  return TweenVector(I::Bind(transform), I::LocalPosition(transform), I::SetLocalPosition(transform), to, duration);
}
// The single-axis forms hold x, y or z of the local position, which need not line up with the
// world axes when the parent is rotated.
template <TweenableTransform T>
Tween TweenLocalMoveX(T& transform, float to, float duration) {
  namespace I = TransformTweensInternal;
  return TweenVectorAxis(I::Bind(transform), I::LocalPosition(transform), I::SetLocalPosition(transform), 0, to,
                         duration);
}
template <TweenableTransform T>
Tween TweenLocalMoveY(T& transform, float to, float duration) {
  namespace I = TransformTweensInternal;
  return TweenVectorAxis(I::Bind(transform), I::LocalPosition(transform), I::SetLocalPosition(transform), 1, to,
                         duration);
}
template <TweenableTransform T>
Tween TweenLocalMoveZ(T& transform, float to, float duration) {
  namespace I = TransformTweensInternal;
  return TweenVectorAxis(I::Bind(transform), I::LocalPosition(transform), I::SetLocalPosition(transform), 2, to,
                         duration);
}

// Takes a separate end value for each axis, so the proportions may change on the way.
template <TweenableTransform T>
Tween TweenScale(T& transform, glm::vec3 to, float duration) {
  namespace I = TransformTweensInternal;
  return TweenVector(I::Bind(transform), I::LocalScale(transform), I::SetLocalScale(transform), to, duration);
}
// One number for all three axes. The end scale is equal on each, so (1, 2, 1) with to = 2 ends at
// (2, 2, 2) and not at (2, 4, 2).
template <TweenableTransform T>
Tween TweenScale(T& transform, float to, float duration) {
  // The explicit glm::vec3 selects the vector overload; passing the float on would call this
  // function again without end.
  return TweenScale(transform, glm::vec3(to), duration);
}
// Stretches along one axis; combine it with TweenScaleY or TweenScaleZ for different durations or
// eases on each.
template <TweenableTransform T>
Tween TweenScaleX(T& transform, float to, float duration) {
  namespace I = TransformTweensInternal;
  return TweenVectorAxis(I::Bind(transform), I::LocalScale(transform), I::SetLocalScale(transform), 0, to, duration);
}
template <TweenableTransform T>
Tween TweenScaleY(T& transform, float to, float duration) {
  namespace I = TransformTweensInternal;
  return TweenVectorAxis(I::Bind(transform), I::LocalScale(transform), I::SetLocalScale(transform), 1, to, duration);
}
template <TweenableTransform T>
Tween TweenScaleZ(T& transform, float to, float duration) {
  namespace I = TransformTweensInternal;
  return TweenVectorAxis(I::Bind(transform), I::LocalScale(transform), I::SetLocalScale(transform), 2, to, duration);
}

// Turns along the shorter arc.
template <TweenableTransform T>
Tween TweenRotate(T& transform, glm::quat to, float duration) {
  using Access = TransformTweenAccess<T>;
  // The lambdas outlive this call, so they keep the transform's address; capturing a copy would
  // turn the copy instead.
  T* p = &transform;
  return TweenQuaternion(
      TransformTweensInternal::Bind(transform), [p] { return glm::quat(Access::Rotation(*p)); },
      [p](glm::quat q) { Access::SetRotation(*p, q); }, to, duration);
}
// Same as TweenRotate but through the local pair, so the end value is relative to the parent.
template <TweenableTransform T>
Tween TweenLocalRotate(T& transform, glm::quat to, float duration) {
  using Access = TransformTweenAccess<T>;
  T* p = &transform;
  return TweenQuaternion(
      TransformTweensInternal::Bind(transform), [p] { return glm::quat(Access::LocalRotation(*p)); },
      [p](glm::quat q) { Access::SetLocalRotation(*p, q); }, to, duration);
}

// The punch is an amount of scale, not a target: the call has no end value.
template <TweenableTransform T>
Tween TweenPunchScale(T& transform, glm::vec3 punch, float duration, const PunchSettings& settings = {}) {
  namespace I = TransformTweensInternal;
  return TweenPunchVector(I::Bind(transform), I::LocalScale(transform), I::SetLocalScale(transform), punch, duration,
                          settings);
}
// Uses the local position, so the punch vector is read along the parent's axes.
template <TweenableTransform T>
Tween TweenPunchLocalPosition(T& transform, glm::vec3 punch, float duration, const PunchSettings& settings = {}) {
  namespace I = TransformTweensInternal;
  return TweenPunchVector(I::Bind(transform), I::LocalPosition(transform), I::SetLocalPosition(transform), punch,
                          duration, settings);
}

// Shakes through the world position. Another tween writing the position at the same time competes
// with it, since both write the whole vector; TweenShakeLocalPosition on a child avoids that when
// the parent is the one being moved.
template <TweenableTransform T>
Tween TweenShakePosition(T& transform, float duration, const ShakeSettings& settings = {}) {
  namespace I = TransformTweensInternal;
  return TweenShakeVector(I::Bind(transform), I::Position(transform), I::SetPosition(transform), duration, settings);
}
template <TweenableTransform T>
Tween TweenShakeLocalPosition(T& transform, float duration, const ShakeSettings& settings = {}) {
  namespace I = TransformTweensInternal;
  return TweenShakeVector(I::Bind(transform), I::LocalPosition(transform), I::SetLocalPosition(transform), duration,
                          settings);
}
// Writes the whole scale vector at each step, so a scale tween running on the same transform would
// compete with it.
template <TweenableTransform T>
Tween TweenShakeScale(T& transform, float duration, const ShakeSettings& settings = {}) {
  namespace I = TransformTweensInternal;
  return TweenShakeVector(I::Bind(transform), I::LocalScale(transform), I::SetLocalScale(transform), duration,
                          settings);
}

}  // namespace Engine
