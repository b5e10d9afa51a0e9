/*
 * Checks how types are named in serialized data and found again. A descriptor holds a full type
 * name and an assembly name; SerializableType resolves it against a TypeRegistry, can rewrite it
 * to the current assembly, and reads and writes it as JSON. TypeConstraintAttribute filters the
 * registered types by base, abstractness and name pattern. Most tests use the fixture's own
 * registry, while the JSON test registers in the shared TypeRegistry::Loaded().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "Core/Serialization/SerializableType.h"
#include "Core/Serialization/TypeConstraintAttribute.h"
#include "Core/Serialization/TypeRegistry.h"
#include "Engine/Application.h"
#include "Support/SceneFixture.h"

namespace SerializableTypeTests {

using Core::Serialization::SerializableType;
using Core::Serialization::TypeConstraintAttribute;
using Core::Serialization::TypeInfo;
using Core::Serialization::TypeRegistry;

// Abstract on purpose: the constraint cases need a type that counts as abstract beside two
// concrete ones.
class Shape {
 public:
  virtual ~Shape() = default;
  virtual float Area() const = 0;
};
class Circle : public Shape {
 public:
  float Area() const override { return 3; }
};
class Square : public Shape {
 public:
  float Area() const override { return 1; }
};

// Two modules: Square was moved from the first to the second, Circle lives in the first.
class SerializableTypeTest : public testing::Test {
 protected:
  SerializableTypeTest() : app(TestSupport::SettingsFor(dir.Path())), log(app.GetLogger()) {
    // The second template argument records the base, which the constraint cases with a BaseType
    // depend on.
    registry.Register<Shape>("Geometry");
    registry.Register<Circle, Shape>("Geometry");
    registry.Register<Square, Shape>("Geometry.Extra");
  }

  const TypeInfo* Info(std::type_index type) const { return registry.Find(type); }

  TestSupport::TempDir dir;
  Engine::Application app;
  TestSupport::LogCapture log;
  TypeRegistry registry;
};

TEST_F(SerializableTypeTest, DescriptorsNameTheFullNameAndTheAssembly) {
  EXPECT_EQ(SerializableType::ToDescriptor(Info(typeid(Circle))), "SerializableTypeTests.Circle, Geometry");
  // No type gives an empty descriptor, while ToString() gives the word "null" for display.
  EXPECT_EQ(SerializableType::ToDescriptor(nullptr), "");
  EXPECT_EQ(SerializableType(Info(typeid(Square))).ToString(), "SerializableTypeTests.Square, Geometry.Extra");
  EXPECT_EQ(SerializableType().ToString(), "null");
  EXPECT_EQ(SerializableType(std::string("   ")).ToString(), "null");
  EXPECT_FALSE(static_cast<bool>(SerializableType(std::string("  "))));
  // Blank or not is the test, not whether it resolves.
  EXPECT_TRUE(static_cast<bool>(SerializableType(std::string("Nowhere.Type, Nowhere"))));
}

TEST_F(SerializableTypeTest, ResolvesInItsAssemblyElseInTheFirstAssemblyThatHasIt) {
  struct Case {
    std::string descriptor;
    // type_index has no empty state, so nullopt stands for a descriptor that resolves to nothing.
    std::optional<std::type_index> type;
    bool error;
  };
  // A well-formed name that no assembly has, such as Triangle, gives null in silence. A missing
  // name or a missing assembly after the comma is malformed and is logged. Anything after a second
  // comma, like the version, does not affect the result.
  const std::vector<Case> cases = {
      {"", std::nullopt, false},
      {"SerializableTypeTests.Circle, Geometry", typeid(Circle), false},
      // Written when Square was in Geometry: the per-assembly search still finds it.
      {"SerializableTypeTests.Square, Geometry", typeid(Square), false},
      {"SerializableTypeTests.Square, Geometry.Extra, Version=1.0", typeid(Square), false},
      {"SerializableTypeTests.Square", typeid(Square), false},
      {"SerializableTypeTests.Triangle, Geometry", std::nullopt, false},
      {", Geometry", std::nullopt, true},
      {"SerializableTypeTests.Circle, ", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descriptor);
    log.messages.clear();
    const TypeInfo* resolved = SerializableType::FromDescriptor(c.descriptor, registry);
    EXPECT_EQ(resolved != nullptr ? std::optional<std::type_index>(resolved->Type) : std::nullopt, c.type);
    if (c.error) {
      // Must stop the test here, because front() on an empty list is undefined.
      ASSERT_FALSE(log.Errors().empty());
      EXPECT_EQ(log.Errors().front(), "Cannot resolve type '" + c.descriptor + "'");
    } else {
      EXPECT_THAT(log.messages, testing::IsEmpty());
    }
  }
}

TEST_F(SerializableTypeTest, NormalisingRewritesOnlyWhatResolves) {
  SerializableType moved(std::string("SerializableTypeTests.Square, Geometry"));
  moved.Normalize(registry);
  // Square is not in Geometry, so the search finds it in Geometry.Extra and the descriptor takes
  // that name.
  EXPECT_EQ(moved.Descriptor(), "SerializableTypeTests.Square, Geometry.Extra");
  SerializableType unknown(std::string("Old.Gone, Geometry"));
  unknown.Normalize(registry);
  // A descriptor that resolves to nothing keeps its text, so the information is not lost.
  EXPECT_EQ(unknown.Descriptor(), "Old.Gone, Geometry");
}

TEST_F(SerializableTypeTest, ReadsAndWritesItsDescriptorField) {
  // ReadJson is handed no registry, so the type has to be in the shared one for the read below to
  // resolve.
  TypeRegistry::Loaded().Register<Circle, Shape>("Tests.Serialization");
  Engine::JsonReadContext reading;
  SerializableType read;
  Engine::ReadJson(Engine::Json::parse(R"({"type": "SerializableTypeTests.Circle, Elsewhere"})"), read, reading);
  // No assembly called Elsewhere has the type; it is found in Tests.Serialization, and reading
  // already normalises the descriptor.
  EXPECT_EQ(read.Descriptor(), "SerializableTypeTests.Circle, Tests.Serialization");
  // Reading null clears the value left by the previous read.
  Engine::ReadJson(Engine::Json(nullptr), read, reading);
  EXPECT_EQ(read.ToString(), "null");
  Engine::ReadJson(Engine::Json(5), read, reading);
  // The number 5 is the one problem; the count also shows that the two reads before it reported
  // none.
  EXPECT_EQ(reading.Problems().size(), 1u);

  Engine::JsonWriteContext writing;
  EXPECT_EQ(Engine::WriteJson(SerializableType(TypeRegistry::Loaded().Find(typeid(Circle))), writing).dump(),
            R"({"type":"SerializableTypeTests.Circle, Tests.Serialization"})");
}

TEST_F(SerializableTypeTest, AConstraintChecksBaseAbstractnessAndPattern) {
  struct Case {
    TypeConstraintAttribute constraint;
    std::type_index type;
    bool matches;
  };
  // The fields are base, pattern and whether abstract types are allowed. Patterns search the full
  // name and ignore case and spaces, so "circ" finds Circle and "sq uare$" finds Square. "^Circle"
  // fails because the full name starts with SerializableTypeTests. An invalid pattern such as "("
  // matches nothing and does not throw.
  const std::vector<Case> cases = {
      {{std::nullopt, "", false}, typeid(Circle), true},
      {{std::nullopt, "", false}, typeid(Shape), false},
      {{std::nullopt, "", true}, typeid(Shape), true},
      {{std::type_index(typeid(Shape)), "", false}, typeid(Square), true},
      {{std::type_index(typeid(Circle)), "", false}, typeid(Square), false},
      {{std::nullopt, "circ", false}, typeid(Circle), true},
      {{std::nullopt, "CIRCLE$", false}, typeid(Circle), true},
      {{std::nullopt, "sq uare$", false}, typeid(Square), true},
      {{std::nullopt, "^Circle", false}, typeid(Circle), false},
      {{std::nullopt, "(", false}, typeid(Circle), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constraint.ToString());
    EXPECT_EQ(c.constraint.Match(Info(c.type)), c.matches);
  }
  EXPECT_FALSE(TypeConstraintAttribute().Match(nullptr));
}

TEST_F(SerializableTypeTest, AConstraintComparesBaseAndPatternOnly) {
  const TypeConstraintAttribute concrete(std::type_index(typeid(Shape)), "Modal$", false);
  const TypeConstraintAttribute abstract(std::type_index(typeid(Shape)), "Modal$", true);
  const TypeConstraintAttribute other(std::type_index(typeid(Shape)), "Popup$", false);
  EXPECT_TRUE(concrete.Equals(abstract));
  // Equal constraints must have equal hashes, so the abstract flag has to stay out of both.
  EXPECT_EQ(concrete.GetHashCode(), abstract.GetHashCode());
  EXPECT_FALSE(concrete.Equals(other));
  EXPECT_EQ(concrete.ToString(), "TypeConstraint=[BaseType=SerializableTypeTests.Shape Pattern=Modal$ Concrete]");
  // A missing base and an empty pattern are left out of the text altogether.
  EXPECT_EQ(TypeConstraintAttribute(std::nullopt, "", true).ToString(), "TypeConstraint=[Abstract]");
}

}  // namespace SerializableTypeTests
