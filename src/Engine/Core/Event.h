#pragma once
// Multicast event used for every observable change in the game.
//
// - Listeners run synchronously in the order they were added.
// - A listener added while the event is being raised runs from the next raise on.
// - Removing a listener (even the running one) during a raise is safe: the entry is marked
//   dead and swept once the outermost raise ends, so raising never allocates.
// - The first listener is stored in the event, the others in chunks that never move: a raise
//   with one listener touches no other memory, and adding during a raise never moves a
//   running one.
// - Removal is by identity: (owner, member function) or a plain function pointer pair up
//   with their Add; a std::function listener is removed through the id Add returned.
// - A parameterless listener may be attached to any event (see EventBase).

#include <algorithm>
#include <array>
#include <bit>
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
  ListenerId Add(Handler handler) { return AddWithId(nullptr, handler); }
  // An owner-scoped listener: RemoveAll(owner) detaches it with every other of that owner.
  ListenerId Add(const void* owner, Handler handler) { return AddWithId(owner, handler); }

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
    listener.Keep.swap(keep);
  }
  using EventBase::AddBaseListener;
  bool RemoveBaseListener(const ListenerKey& key) override { return RemoveKey(key); }
  using EventBase::RemoveBaseListener;

  bool Contains(const ListenerKey& key) const {
    return Walk(*this, entries, [&key](const Listener& listener, int) { return listener.Alive() && listener.Key == key; });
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

  // Empty for an unused entry; Dead once removed, until the sweep.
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
    // Drops what the entry owns; the rest is only read while the entry is alive.
    void Reset() {
      Kind = Form::Empty;
      Call = nullptr;
      Keep.reset();
    }
  };

  // The entries after the first live in chunks of 8, 16, 32... that never move once made: a
  // listener added during a raise never moves a running one, a raise walks them without a hop
  // per listener, and an entry freed by a removal is reused by the next add. Eight, so an event
  // of up to nine listeners walks a single chunk.
  static constexpr int FirstChunkSize = 8;
  static int ChunkSize(std::size_t chunk) { return FirstChunkSize << chunk; }
  // Where the index-th entry after the first lives.
  static std::size_t ChunkOf(int index) {
    constexpr int skip = std::bit_width(static_cast<unsigned>(FirstChunkSize));
    return static_cast<std::size_t>(std::bit_width(static_cast<unsigned>(index + FirstChunkSize)) - skip);
  }
  static int OffsetIn(int index, std::size_t chunk) { return index + FirstChunkSize - ChunkSize(chunk); }
  Listener& At(int entry) {
    if (entry == 0) return first;
    const std::size_t chunk = ChunkOf(entry - 1);
    return chunks[chunk][static_cast<std::size_t>(OffsetIn(entry - 1, chunk))];
  }

  // Calls visit(listener, entry) on the first count entries in order until it returns true.
  // The chunk list is read again for each chunk: a listener may add one and grow the list.
  template <class Self, class Visit>
  static bool Walk(Self& self, int count, Visit visit) {
    if (count == 0) return false;
    if (visit(self.first, 0)) return true;
    int entry = 1;
    for (std::size_t chunk = 0; entry < count; ++chunk) {
      auto* listeners = self.chunks[chunk].get();
      const int size = std::min(count - entry, ChunkSize(chunk));
      for (int i = 0; i < size; ++i) {
        if (visit(listeners[i], entry + i)) return true;
      }
      entry += size;
    }
    return false;
  }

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
  // Entries never move during a raise (sweeping waits for the outermost one), so the walk
  // may keep a chunk's address across calls.
  void RaiseAll(int end, Pass<Args>... args) {
    Dispatch(first, args...);
    int left = end - 1;
    for (std::size_t chunk = 0; left > 0; ++chunk) {
      Listener* listener = chunks[chunk].get();
      const int size = std::min(left, ChunkSize(chunk));
      left -= size;
      // Unrolled: the loop's jump back was a good part of what a raise adds to the calls.
#pragma GCC unroll 4
      for (Listener* const stop = listener + size; listener != stop; ++listener) Dispatch(*listener, args...);
    }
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
  // and a raise then reaches it without a hop through the heap. No entries means no
  // listeners, so a new one takes the first entry.
  Listener& Push(const ListenerKey& key) {
    Listener& listener = Push();
    listener.Key = key;
    return listener;
  }
  Listener& Push() {
    Listener& listener = entries == 0 ? first : NewEntry(entries - 1);
    listener.Kind = Form::Typed;
    ++aliveCount;
    ++entries;
    return listener;
  }
  ListenerId AddWithId(const void* owner, Handler& handler) {
    const ListenerId id = NextId();
    Listener& listener = Push();
    // Written in place: a key built on the stack and copied in costs a stalled reload here.
    listener.Key.Owner = owner;
    listener.Key.Function = {};
    listener.Key.Id = id;
    // The new entry's handler is empty: swapping it in is a plain copy, where assigning would
    // go through a temporary and an out-of-line call.
    listener.Call.swap(handler);
    return id;
  }
  Listener& NewEntry(int index) {
    const std::size_t chunk = ChunkOf(index);
    if (chunk == chunks.size()) [[unlikely]] AddChunk();
    return chunks[chunk][static_cast<std::size_t>(OffsetIn(index, chunk))];
  }
  [[gnu::noinline]] void AddChunk() {
    chunks.reserve(chunks.size() + 1);  // before the chunk, so a failure leaks nothing
    chunks.push_back(std::make_unique<Listener[]>(static_cast<std::size_t>(ChunkSize(chunks.size()))));
  }

  bool RemoveKey(const ListenerKey& key) {
    return RemoveWhere([&key](const ListenerKey& k) { return k == key; }, true) > 0;
  }
  template <class Match>
  int RemoveWhere(Match match, bool firstOnly) {
    int removed = 0;
    int last = -1;
    Walk(*this, entries, [&](Listener& listener, int entry) {
      if (!listener.Alive() || !match(listener.Key)) return false;
      listener.Kind = Form::Dead;
      ++removed;
      last = entry;
      return firstOnly;
    });
    aliveCount -= removed;
    deadCount += removed;
    // During a raise the running handler may be one of these: keep it until the raise ends.
    if (raising || deadCount == 0) return removed;
    if (deadCount == 1 && last == entries - 1) {
      // The newest listener left (a view that subscribed and now leaves): nothing moves.
      At(last).Reset();
      --entries;
      deadCount = 0;
      TrimChunks();
    } else {
      Sweep();
    }
    return removed;
  }
  // Slides the living entries down over the dead ones, in order: the first entry stays the
  // oldest listener and a raise walks no gaps.
  [[gnu::noinline]] void Sweep() {
    int kept = 0;
    for (int entry = 0; entry < entries; ++entry) {
      Listener& listener = At(entry);
      if (listener.Kind == Form::Dead) continue;
      if (kept != entry) At(kept) = std::move(listener);
      ++kept;
    }
    for (int entry = kept; entry < entries; ++entry) At(entry).Reset();
    entries = kept;
    deadCount = 0;
    TrimChunks();
  }
  // Frees chunks no entry uses, but one: an event that moves back and forth over a chunk's
  // edge does not allocate each time.
  void TrimChunks() {
    const std::size_t used = entries <= 1 ? 0 : ChunkOf(entries - 2) + 1;
    if (chunks.size() > used + 1) [[unlikely]] FreeChunksAfter(used + 1);
  }
  [[gnu::noinline]] void FreeChunksAfter(std::size_t count) { chunks.resize(count); }

  Listener first;
  std::vector<std::unique_ptr<Listener[]>> chunks;
  int entries = 0;  // first and those in chunks, dead ones included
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
