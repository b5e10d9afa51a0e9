/*
 * Creates, connects and tears down the objects of one lifetime. The constructor turns
 * registrations into slots and indexes them by exposed type. Build then runs the steps, creates
 * what is still missing among the driven slots and calls Initialize. Lookups pass through Get,
 * which calls Activate for a slot that is not ready, and Activate may re-enter Get through the
 * resolver it hands to the factory. The created list records completion order, and Dispose walks
 * it backwards.
 */
#include "Engine/DI/Scope.h"

#include <algorithm>

#include "Engine/DI/TypeName.h"

namespace Engine::DI {

Scope::Scope(Scope* parentScope, std::vector<std::unique_ptr<Detail::Registration>> registrations)
    : parent(parentScope) {
  // Slots are added only in this constructor, so the Slot reference Activate holds stays valid
  // while nested activations run.
  slots.reserve(registrations.size());
  for (auto& registration : registrations) {
    const std::size_t index = slots.size();
    Slot& slot = slots.emplace_back();
    slot.Entry = std::move(registration);
    Detail::Registration& entry = *slot.Entry;
    entry.Sealed = true;
    if (entry.Exposures.empty()) entry.Exposures.push_back(entry.Self);
    for (const Detail::Exposure& exposure : entry.Exposures) {
      // Convert turns the stored object pointer into the exposed type's pointer. Drive and Dispose
      // cast the void* result straight to the interface, so the binding must carry the cast for
      // that same interface.
      const Binding binding{index, exposure.Convert};
      bindings[exposure.Type].push_back(binding);
      if (exposure.Type == typeid(IInitializable)) initializables.push_back(binding);
      if (exposure.Type == typeid(IStartable)) startables.push_back(binding);
      if (exposure.Type == typeid(ITickable)) tickables.push_back(binding);
      if (exposure.Type == typeid(ILateTickable)) lateTickables.push_back(binding);
      if (exposure.Type == typeid(IFixedTickable)) fixedTickables.push_back(binding);
      if (exposure.Type == typeid(IDisposable)) slot.AsDisposable = exposure.Convert;
    }
    // IDisposable counts too, so an object exposed only as that is still created during Build.
    slot.Driven = std::any_of(entry.Exposures.begin(), entry.Exposures.end(), [](const Detail::Exposure& e) {
      return e.Type == typeid(IInitializable) || e.Type == typeid(IStartable) || e.Type == typeid(ITickable) ||
             e.Type == typeid(ILateTickable) || e.Type == typeid(IFixedTickable) || e.Type == typeid(IDisposable);
    });
    // A given instance enters created before anything a factory makes, so Dispose reaches it after
    // all of those.
    if (entry.When == Detail::Activation::Given) {
      slot.Instance = std::move(entry.Instance);
      slot.Status = State::Ready;
      created.push_back(index);
    }
  }
  if (parent != nullptr) parent->children.push_back(this);
}

Scope::~Scope() { Dispose(); }

void Scope::Build(const std::vector<Detail::BuildStep>& steps) {
  Resolver resolver(*this, nullptr, nullptr);
  for (const Detail::BuildStep& step : steps) {
    // An earlier callback or injection may already have completed this registration; the Ready
    // check keeps it from being made twice.
    if (step.Callback) {
      step.Callback(resolver);
    } else if (slots[step.Registration].Entry->When == Detail::Activation::AtBuild &&
               slots[step.Registration].Status != State::Ready) {
      Activate(step.Registration, nullptr);
    }
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].Driven && slots[i].Status != State::Ready) Activate(i, nullptr);
  }
  Drive(initializables, &IInitializable::Initialize);
}

std::vector<std::string> Scope::Describe() const {
  std::vector<std::string> lines;
  lines.reserve(slots.size());
  for (const Slot& slot : slots) {
    std::string line = TypeName(slot.Entry->Type) + " as ";
    for (std::size_t i = 0; i < slot.Entry->Exposures.size(); ++i) {
      if (i > 0) line += ", ";
      line += TypeName(slot.Entry->Exposures[i].Type);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Looks in this scope only and returns null when nothing is bound. The list keeps registration
// order.
const std::vector<Scope::Binding>* Scope::Bindings(std::type_index type) const {
  const auto found = bindings.find(type);
  return found != bindings.end() && !found->second.empty() ? &found->second : nullptr;
}

void* Scope::Get(const Binding& binding, const Resolver* requester) {
  if (slots[binding.Slot].Status != State::Ready) Activate(binding.Slot, requester);
  return binding.Convert(slots[binding.Slot].Instance.Pointer);
}

// Creating is set before the factory runs, so a request that leads back to this slot throws
// instead of recursing. If the requester's path reads "A -> B" and B asks for A, the message ends
// in "A -> B -> A".
void Scope::Activate(std::size_t index, const Resolver* requester) {
  Slot& slot = slots[index];
  const Detail::Registration& entry = *slot.Entry;
  if (slot.Status == State::Creating) {
    const std::string path = requester != nullptr ? requester->Path() : std::string();
    throw CircularDependencyError("Circular dependency: " + (path.empty() ? "" : path + " -> ") +
                                  TypeName(entry.Type));
  }
  slot.Status = State::Creating;
  Resolver resolver(*this, &entry, requester);
  try {
    Detail::Created object = entry.Create(resolver);
    // The slot is still Creating here, so a cycle that closes through injection is caught as well.
    if (entry.Inject != nullptr) entry.Inject(object.Pointer, resolver);
    slot.Instance = std::move(object);
  } catch (...) {
    // Without this reset, a later request would report a circular dependency instead of trying
    // again.
    slot.Status = State::Empty;
    throw;
  }
  slot.Status = State::Ready;
  // Dependencies finish first: if A needs B, created holds B, then A, and Dispose handles A before
  // B.
  created.push_back(index);
}

template <class I>
void Scope::Drive(const std::vector<Binding>& list, void (I::*operation)()) {
  // The check must precede Get, which would otherwise create the emptied slot's object anew.
  for (const Binding& binding : list) {
    // An operation may dispose the scope (a scene change); the rest of the list is gone then.
    if (disposed) return;
    (static_cast<I*>(Get(binding, nullptr))->*operation)();
  }
}

bool Scope::IsCreating(std::type_index type) const {
  for (const Scope* current = this; current != nullptr; current = current->parent) {
    for (const Slot& slot : current->slots) {
      if (slot.Status == State::Creating && slot.Entry->Type == type) return true;
    }
  }
  return false;
}

void Scope::Start() {
  if (started || disposed) return;
  // Set before the calls, so a Start operation that ticks this scope does not run the list again.
  started = true;
  Drive(startables, &IStartable::Start);
}

void Scope::FixedTick() {
  if (disposed) return;
  // Start may dispose the scope; Drive checks for that itself before its first call.
  Start();
  Drive(fixedTickables, &IFixedTickable::FixedTick);
}

void Scope::Tick() {
  if (disposed) return;
  Start();
  Drive(tickables, &ITickable::Tick);
}

void Scope::LateTick() {
  if (disposed) return;
  Start();
  Drive(lateTickables, &ILateTickable::LateTick);
}

void Scope::Dispose() {
  if (disposed) return;
  // Set first, so a nested Dispose returns at once and a running Drive stops.
  disposed = true;
  // Children detach themselves as they go, so walk a copy.
  const std::vector<Scope*> live = children;
  for (auto child = live.rbegin(); child != live.rend(); ++child) (*child)->Dispose();
  for (auto index = created.rbegin(); index != created.rend(); ++index) {
    Slot& slot = slots[*index];
    // Only what the scope owns: scene components and borrowed instances belong to others (a
    // scene's components are already freed when its scope is disposed).
    if (slot.AsDisposable != nullptr && slot.Instance.Owner != nullptr) {
      static_cast<IDisposable*>(slot.AsDisposable(slot.Instance.Pointer))->Dispose();
    }
    slot.Instance = {};
    slot.Status = State::Empty;
  }
  created.clear();
  if (parent != nullptr) std::erase(parent->children, this);
  parent = nullptr;
}

}  // namespace Engine::DI
