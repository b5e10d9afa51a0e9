/*
 * Fills in animation events and clips from plain values, so that a test can write a whole clip as
 * one nested expression.
 */
#pragma once
// Short builders for the clips and events the animation tests author.

#include <string>
#include <utility>
#include <vector>

#include "Engine/Animation/AnimationClip.h"

namespace AnimationTests {

inline Engine::AnimationEvent At(float time, std::string function, std::string argument = {}) {
  Engine::AnimationEvent event;
  event.Time = time;
  event.FunctionName = std::move(function);
  event.StringParameter = std::move(argument);
  return event;
}

inline Engine::AnimationClip Clip(std::string name, float length, bool loop,
                                  std::vector<Engine::AnimationEvent> events = {}) {
  Engine::AnimationClip clip;
  clip.Name = std::move(name);
  clip.Length = length;
  clip.Loop = loop;
  // Events keep the order they are given in; nothing is sorted here, which lets a test hand over
  // an unsorted list.
  clip.Events = std::move(events);
  return clip;
}

}  // namespace AnimationTests
