/*
 * Checks that a compile-time field table lists inherited members before a class's own and hands a
 * visitor writable references.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Reflection/Fields.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace FieldsTests {

class Base {
 public:
  int Level() const { return level; }
  static constexpr auto Fields() { return std::tuple{Engine::Field("level", &Base::level)}; }

 protected:
  int level = 1;
};

class Derived : public Base {
 public:
  static constexpr auto Fields() {
    // Base supplies its own entry because Derived may not form a pointer to the protected
    // Base::level itself.
    return std::tuple_cat(Base::Fields(), std::tuple{Engine::Field("name", &Derived::name)});
  }

 private:
  std::string name = "worker";
};

TEST(Fields, VisitsBaseThenOwnMembersInTableOrder) {
  Derived object;
  std::vector<std::string> names;
  Engine::ForEachField(object, [&](std::string_view name, auto& member) {
    names.emplace_back(name);
    // The lambda is compiled per member type; unguarded, 5 would also be assigned to the string as
    // a character.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member)>, int>) member = 5;
  });
  EXPECT_EQ(names, (std::vector<std::string>{"level", "name"}));
  EXPECT_EQ(object.Level(), 5);
  static_assert(Engine::FieldCount<Derived>() == 2);
  static_assert(!Engine::HasFields<int>);
}

}  // namespace
