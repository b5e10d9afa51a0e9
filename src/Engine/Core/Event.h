#pragma once
// Multicast event used for every observable change in the game.
//
// - Listeners run synchronously in the order they were added.
// - A listener added while the event is being raised runs from the next raise on.
// - Removing a listener (even the running one) during a raise is safe: the entry is marked
//   dead and swept once the outermost raise ends, so raising never allocates.
// - Removal is by identity: (owner, member function) or a plain function pointer pair up
//   with their Add; a std::function listener is removed through the id Add returned.
// - A parameterless listener may be attached to any event (see EventBase).

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Identity of a listener: who listens and with which function.
struct ListenerKey {
  const void* Owner = nullptr;
  std::array<unsigned char, 16> Function{};
  std::uint64_t Id = 0;  // set for listeners that have no natural identity

  friend bool operator==(const ListenerKey&, const ListenerKey&) = default;

  template <class F>
  static ListenerKey Of(const void* owner, F function) {
    static_assert(sizeof(F) <= 16, "function identity does not fit the key");
    ListenerKey key;
    key.Owner = owner;
    std::memcpy(key.Function.data(), &function, sizeof(F));
    return key;
  }
};

using ListenerId = std::uint64_t;

// The untyped face of every event, so code can listen without knowing the argument types.
class EventBase {
 public:
  virtual ~EventBase() = default;
  virtual void AddBaseListener(ListenerKey key, std::function<void()> action) = 0;
  // A parameterless member function, called through the key it is identified by: no
  // std::function in between (these listeners mark slots dirty on every change).
  using MemberThunk = void (*)(const ListenerKey& key);
  virtual void AddBaseListener(ListenerKey key, MemberThunk thunk) = 0;

  // Calls owner->*method for a key made by ListenerKey::Of(owner, method).
  template <class C>
  static void CallMember(const ListenerKey& key) {
    void (C::*method)();
    std::memcpy(&method, key.Function.data(), sizeof(method));
    (static_cast<C*>(const_cast<void*>(key.Owner))->*method)();
  }
  virtual bool RemoveBaseListener(const ListenerKey& key) = 0;
  virtual bool Remove(ListenerId id) = 0;

  template <class C>
  void AddBaseListener(C* owner, void (C::*method)()) {
    AddBaseListener(ListenerKey::Of(owner, method), &EventBase::CallMember<C>);
  }
  template <class C>
  bool RemoveBaseListener(C* owner, void (C::*method)()) {
    return RemoveBaseListener(ListenerKey::Of(owner, method));
  }
  ListenerId AddBaseListener(std::function<void()> action) {
    ListenerKey key;
    key.Id = NextId();
    AddBaseListener(key, std::move(action));
    return key.Id;
  }

 protected:
  static ListenerId NextId() {
    // Ids only need to be unique per thread: events are used on the thread that made them.
    thread_local ListenerId next = 0;
    return ++next;
  }
};

template <class... Args>
class Event final : public EventBase {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  // Listeners belong to the event object they were added to, never to a copy.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <class C>
  void Add(C* owner, void (C::*method)(Args...)) {
    Push(ListenerKey::Of(owner, method), [owner, method](Args... args) { (owner->*method)(args...); });
  }
  template <class C>
  bool Remove(C* owner, void (C::*method)(Args...)) {
    return RemoveKey(ListenerKey::Of(owner, method));
  }
  template <class C>
  void Add(C* owner, void (C::*method)()) requires(sizeof...(Args) > 0) {
    AddBaseListener(owner, method);
  }
  template <class C>
  bool Remove(C* owner, void (C::*method)()) requires(sizeof...(Args) > 0) {
    return RemoveBaseListener(owner, method);
  }
  void Add(void (*function)(Args...)) { Push(ListenerKey::Of(nullptr, function), function); }
  bool Remove(void (*function)(Args...)) { return RemoveKey(ListenerKey::Of(nullptr, function)); }

  // A listener without identity; keep the id to remove it.
  ListenerId Add(Handler handler) {
    ListenerKey key;
    key.Id = NextId();
    Push(key, std::move(handler));
    return key.Id;
  }
  // An owner-scoped listener: RemoveAll(owner) detaches it with every other of that owner.
  ListenerId Add(const void* owner, Handler handler) {
    ListenerKey key;
    key.Owner = owner;
    key.Id = NextId();
    Push(key, std::move(handler));
    return key.Id;
  }

  bool Remove(ListenerId id) override {
    if (id == 0) return false;
    return RemoveWhere([id](const ListenerKey& key) { return key.Id == id; }, true) > 0;
  }
  // Detaches every listener the owner added, whatever its function.
  int RemoveAll(const void* owner) {
    return RemoveWhere([owner](const ListenerKey& key) { return key.Owner == owner; }, false);
  }
  void Clear() {
    RemoveWhere([](const ListenerKey&) { return true; }, false);
  }

  void AddBaseListener(ListenerKey key, std::function<void()> action) override {
    auto& listener = Push(key, nullptr);
    listener.Kind = Form::Base;
    listener.Base = std::move(action);
  }
  void AddBaseListener(ListenerKey key, MemberThunk thunk) override {
    auto& listener = Push(key, nullptr);
    listener.Kind = Form::Thunk;
    listener.Thunk = thunk;
  }
  using EventBase::AddBaseListener;
  bool RemoveBaseListener(const ListenerKey& key) override { return RemoveKey(key); }
  using EventBase::RemoveBaseListener;

  bool Contains(const ListenerKey& key) const {
    for (const auto& listener : listeners) {
      if (listener->Kind != Form::Dead && listener->Key == key) return true;
    }
    return false;
  }
  template <class C>
  bool Contains(C* owner, void (C::*method)(Args...)) const {
    return Contains(ListenerKey::Of(owner, method));
  }

  int Count() const { return aliveCount; }
  bool Empty() const { return aliveCount == 0; }

  void Invoke(Args... args) {
    // Only listeners present when the raise began run; later additions wait for the next one.
    const std::size_t end = listeners.size();
    if (end == 0) return;
    ++raiseDepth;
    struct Guard {
      Event* self;
      ~Guard() {
        if (--self->raiseDepth == 0 && self->deadCount > 0) self->Sweep();
      }
    } guard{this};
    for (std::size_t i = 0; i < end; ++i) {
      // By index: a listener may add others and grow the vector. Entries are heap nodes, so
      // the running handler never moves, and sweeping waits for the outermost raise.
      Listener& listener = *listeners[i];
      if (listener.Kind == Form::Typed) {
        listener.Call(args...);
      } else if (listener.Kind == Form::Thunk) {
        listener.Thunk(listener.Key);
      } else if (listener.Kind == Form::Base) {
        listener.Base();
      }
    }
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

 private:
  // The handler and its flag first: a raise touches only them.
  // A typed handler, or one of the two parameterless forms; Dead once removed.
  enum class Form : unsigned char { Typed, Thunk, Base, Dead };
  struct Listener {
    Form Kind = Form::Typed;
    Handler Call;
    MemberThunk Thunk = nullptr;
    ListenerKey Key;
    std::function<void()> Base;
  };

  Listener& Push(ListenerKey key, Handler handler) {
    auto& listener = listeners.emplace_back(std::make_unique<Listener>());
    listener->Call = std::move(handler);
    listener->Key = key;
    ++aliveCount;
    return *listener;
  }
  bool RemoveKey(const ListenerKey& key) {
    return RemoveWhere([&key](const ListenerKey& k) { return k == key; }, true) > 0;
  }
  template <class Match>
  int RemoveWhere(Match match, bool firstOnly) {
    int removed = 0;
    for (auto& listener : listeners) {
      if (listener->Kind != Form::Dead && match(listener->Key)) {
        listener->Kind = Form::Dead;
        ++removed;
        if (firstOnly) break;
      }
    }
    aliveCount -= removed;
    deadCount += removed;
    // During a raise the running handler may be one of these: keep it until the raise ends.
    if (raiseDepth == 0 && deadCount > 0) Sweep();
    return removed;
  }
  [[gnu::cold, gnu::noinline]] void Sweep() {
    std::erase_if(listeners, [](const std::unique_ptr<Listener>& l) { return l->Kind == Form::Dead; });
    deadCount = 0;
  }

  std::vector<std::unique_ptr<Listener>> listeners;
  int aliveCount = 0;
  int deadCount = 0;
  int raiseDepth = 0;
};

// Removes a listener when it goes out of scope: views subscribe on enable and let the
// subscription go on disable.
class Subscription {
 public:
  Subscription() = default;
  Subscription(EventBase& target, ListenerId listener) : event(&target), id(listener) {}
  Subscription(Subscription&& other) noexcept : event(other.event), id(other.id) { other.event = nullptr; }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      event = other.event;
      id = other.id;
      other.event = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (event != nullptr) event->Remove(id);
    event = nullptr;
  }
  bool Active() const { return event != nullptr; }

 private:
  EventBase* event = nullptr;
  ListenerId id = 0;
};

template <class... Args, class F>
[[nodiscard]] Subscription Subscribe(Event<Args...>& event, F&& handler) {
  return Subscription(event, event.Add(typename Event<Args...>::Handler(std::forward<F>(handler))));
}

}  // namespace Engine
