#pragma once
// Multicast event used for every observable change in the game.
//
// - Listeners run synchronously in the order they were added.
// - A listener added while the event is being raised runs from the next raise on.
// - Removing a listener (even the running one) during a raise is safe: the entry is marked
//   dead and swept once the outermost raise ends, so raising never allocates.
// - The first listener is stored in the event, the others in heap nodes: a raise with one
//   listener touches no other memory, and adding during a raise never moves a running one.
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

  // A parameterless listener is a plain function called with its key and a context: no
  // std::function in between for member functions (these listeners mark slots dirty and pass
  // container changes upward on every change).
  // A thunk reads what it needs from its key before it calls anything: the event may let a
  // lone thunk remove itself while it runs.
  using MemberThunk = void (*)(const ListenerKey& key, void* context);
  // The context is keep.get(); the event holds keep until the listener is swept, so a
  // listener may own what it acts on.
  virtual void AddThunk(ListenerKey key, MemberThunk thunk, std::shared_ptr<void> keep) = 0;
  virtual bool RemoveBaseListener(const ListenerKey& key) = 0;
  virtual bool Remove(ListenerId id) = 0;

  // Calls owner->*method for a key made by ListenerKey::Of(owner, method).
  template <class C>
  static void CallMember(const ListenerKey& key, void* /*context*/) {
    void (C::*method)();
    std::memcpy(&method, key.Function.data(), sizeof(method));
    (static_cast<C*>(const_cast<void*>(key.Owner))->*method)();
  }
  // The same with the method known when compiling: one call, and the method can be inlined.
  template <class C, auto Method>
  static void CallFixed(const ListenerKey& key, void* /*context*/) {
    (static_cast<C*>(const_cast<void*>(key.Owner))->*Method)();
  }
  static void CallFunction(const ListenerKey& /*key*/, void* context) {
    (*static_cast<std::function<void()>*>(context))();
  }

  void AddBaseListener(ListenerKey key, MemberThunk thunk) { AddThunk(key, thunk, nullptr); }
  void AddBaseListener(ListenerKey key, std::function<void()> action) {
    AddThunk(key, &EventBase::CallFunction, std::make_shared<std::function<void()>>(std::move(action)));
  }
  template <class C>
  void AddBaseListener(C* owner, void (C::*method)()) {
    AddBaseListener(ListenerKey::Of(owner, method), &EventBase::CallMember<C>);
  }
  // For a method fixed at compile time, e.g. AddBaseListener<&Slot::SetDirty>(slot); keyed
  // like the run-time form, so either removes the other.
  template <auto Method, class C>
  void AddBaseListener(C* owner) {
    AddBaseListener(ListenerKey::Of(owner, static_cast<void (C::*)()>(Method)), &EventBase::CallFixed<C, Method>);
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
    Push(ListenerKey::Of(owner, method)).Call = [owner, method](Args... args) { (owner->*method)(args...); };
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
  void Add(void (*function)(Args...)) { Push(ListenerKey::Of(nullptr, function)).Call = function; }
  bool Remove(void (*function)(Args...)) { return RemoveKey(ListenerKey::Of(nullptr, function)); }

  // A listener without identity; keep the id to remove it.
  ListenerId Add(Handler handler) {
    ListenerKey key;
    key.Id = NextId();
    Push(key).Call = std::move(handler);
    return key.Id;
  }
  // An owner-scoped listener: RemoveAll(owner) detaches it with every other of that owner.
  ListenerId Add(const void* owner, Handler handler) {
    ListenerKey key;
    key.Owner = owner;
    key.Id = NextId();
    Push(key).Call = std::move(handler);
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

  void AddThunk(ListenerKey key, MemberThunk thunk, std::shared_ptr<void> keep) override {
    auto& listener = Push(key);
    listener.Kind = keep != nullptr ? Form::OwningThunk : Form::Thunk;
    listener.Thunk = thunk;
    listener.Context = keep.get();
    listener.Keep = std::move(keep);
  }
  using EventBase::AddBaseListener;
  bool RemoveBaseListener(const ListenerKey& key) override { return RemoveKey(key); }
  using EventBase::RemoveBaseListener;

  bool Contains(const ListenerKey& key) const {
    if (first.Alive() && first.Key == key) return true;
    for (const auto& listener : more) {
      if (listener->Alive() && listener->Key == key) return true;
    }
    return false;
  }
  template <class C>
  bool Contains(C* owner, void (C::*method)(Args...)) const {
    return Contains(ListenerKey::Of(owner, method));
  }

  int Count() const { return aliveCount; }
  bool Empty() const { return aliveCount == 0; }

  // The common raises (one listener, not nested) are inlined where the event is raised; the
  // rest goes through RaiseGuarded.
  [[gnu::always_inline]] void Invoke(Args... args) {
    // Only listeners present when the raise began run; later additions wait for the next one.
    const int end = entries;
    if (end == 0) return;
    if (end == 1) [[likely]] {
      const Form kind = first.Kind;
      if (kind == Form::Typed || kind == Form::OwningThunk) {
        if (!raising) [[likely]] {
          // A flag, not a depth counter, and nothing kept across the call: the guard costs
          // two stores of constants.
          raising = true;
          try {
            if (kind == Form::Typed) [[likely]] {
              first.Call(args...);
            } else {
              first.Thunk(first.Key, first.Context);
            }
          } catch (...) {
            EndRaise();
            throw;
          }
          EndRaise();
          return;
        }
      } else if (kind == Form::Thunk) {
        // A lone thunk that owns nothing needs no guard: it has read its key before it calls
        // anything that could remove it, and there is no handler to destroy (a slot's SetDirty).
        first.Thunk(first.Key, first.Context);
        return;
      }
    }
    RaiseGuarded(end, args...);
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

 private:
  // Scalars travel in registers to each listener; anything else by reference to the raise's copy.
  template <class A>
  using Pass = std::conditional_t<std::is_scalar_v<A>, A, A&>;

  // Empty only for an unused first entry; Dead once removed, until the sweep.
  // A Thunk owns nothing; an OwningThunk's Keep holds what it acts on.
  enum class Form : unsigned char { Typed, Thunk, OwningThunk, Dead, Empty };
  // What a raise touches first: the form and the call.
  struct Listener {
    Form Kind = Form::Empty;
    MemberThunk Thunk = nullptr;
    void* Context = nullptr;
    Handler Call;
    ListenerKey Key;
    std::shared_ptr<void> Keep;

    bool Alive() const { return Kind == Form::Typed || Kind == Form::Thunk || Kind == Form::OwningThunk; }
  };

  [[gnu::noinline]] void RaiseGuarded(int end, Pass<Args>... args) {
    if (raising) {
      // A listener raised this event again: the outer raise sweeps when it ends.
      RaiseAll(end, args...);
      return;
    }
    raising = true;
    try {
      RaiseAll(end, args...);
    } catch (...) {
      EndRaise();
      throw;
    }
    EndRaise();
  }
  // By index: a listener may add others and grow the vector. Those entries are heap nodes,
  // so the running handler never moves, and sweeping waits for the outermost raise.
  void RaiseAll(int end, Pass<Args>... args) {
    Dispatch(first, args...);
    for (int i = 1; i < end; ++i) Dispatch(*more[static_cast<std::size_t>(i - 1)], args...);
  }
  void EndRaise() {
    raising = false;
    if (deadCount > 0) [[unlikely]] Sweep();
  }

  static void Dispatch(Listener& listener, Pass<Args>... args) {
    if (listener.Kind == Form::Typed) {
      listener.Call(args...);
    } else if (listener.Kind == Form::Thunk || listener.Kind == Form::OwningThunk) {
      listener.Thunk(listener.Key, listener.Context);
    }
  }

  // The oldest listener lives in the event itself: most events have one listener or none,
  // and a raise then reaches it without a hop through the heap. An unused first entry means
  // there are no others either.
  Listener& Push(ListenerKey key) {
    Listener* listener = first.Kind == Form::Empty ? &first : more.emplace_back(std::make_unique<Listener>()).get();
    listener->Kind = Form::Typed;
    listener->Key = key;
    ++aliveCount;
    ++entries;
    return *listener;
  }
  bool RemoveKey(const ListenerKey& key) {
    return RemoveWhere([&key](const ListenerKey& k) { return k == key; }, true) > 0;
  }
  template <class Match>
  int RemoveWhere(Match match, bool firstOnly) {
    int removed = 0;
    const auto visit = [&](Listener& listener) {
      if (!listener.Alive() || !match(listener.Key)) return false;
      listener.Kind = Form::Dead;
      ++removed;
      return firstOnly;
    };
    if (!visit(first)) {
      for (auto& listener : more) {
        if (visit(*listener)) break;
      }
    }
    aliveCount -= removed;
    deadCount += removed;
    // During a raise the running handler may be one of these: keep it until the raise ends.
    if (!raising && deadCount > 0) Sweep();
    return removed;
  }
  [[gnu::cold, gnu::noinline]] void Sweep() {
    std::erase_if(more, [](const std::unique_ptr<Listener>& l) { return l->Kind == Form::Dead; });
    if (first.Kind == Form::Dead) {
      if (more.empty()) {
        first = Listener{};
      } else {
        first = std::move(*more.front());
        more.erase(more.begin());
      }
    }
    deadCount = 0;
    entries = first.Kind == Form::Empty ? 0 : 1 + static_cast<int>(more.size());
  }

  Listener first;
  std::vector<std::unique_ptr<Listener>> more;
  int entries = 0;  // first and more, dead ones included
  int aliveCount = 0;
  int deadCount = 0;
  bool raising = false;  // inside a raise, at any depth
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
