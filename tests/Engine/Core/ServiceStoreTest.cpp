/*
 * Checks that an application's service store makes a service on first request, keeps one per type,
 * and destroys them in reverse order when the application ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Core/ServiceStore.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace ServiceStoreTests {

// Set only while a test records destruction. Null otherwise, so the destructors write nothing in
// the tests that do not.
std::vector<std::string>* gone = nullptr;

struct Counter {
  int Value = 0;
};

struct Keeper {
  explicit Keeper(Engine::Application& owner) : app(&owner) {}
  ~Keeper() {
    if (gone != nullptr) gone->push_back("Keeper");
  }
  Engine::Application* app;
};

// Made by Dependent's constructor, so it is older and must outlive it.
struct Base {
  ~Base() {
    if (gone != nullptr) gone->push_back("Base");
  }
};
struct Dependent {
  // Base is requested while Dependent is still being built, so the nested request completes first.
  explicit Dependent(Engine::Application& app) : base(app.Services().Get<Base>()) {}
  ~Dependent() {
    if (gone != nullptr) gone->push_back("Dependent");
  }
  Base& base;
};

// Find only looks and makes nothing, while Get makes the service, handing the owning application
// to a constructor that takes one.
TEST(ServiceStore, OneInstancePerTypeAndApplication) {
  Engine::Application first{Engine::ApplicationSettings{}};
  Engine::Application second{Engine::ApplicationSettings{}};
  EXPECT_EQ(first.Services().Find<Counter>(), nullptr);
  first.Services().Get<Counter>().Value = 3;
  EXPECT_EQ(first.Services().Get<Counter>().Value, 3);
  EXPECT_EQ(second.Services().Get<Counter>().Value, 0);
  EXPECT_EQ(first.Services().Get<Keeper>().app, &first);
  EXPECT_EQ(second.Services().Get<Keeper>().app, &second);
}

// Base is never requested directly here, yet it counts as older than Dependent and so goes after
// it.
TEST(ServiceStore, DestroyedWithTheApplicationNewestFirst) {
  std::vector<std::string> order;
  gone = &order;
  {
    Engine::Application app{Engine::ApplicationSettings{}};
    app.Services().Get<Keeper>();
    app.Services().Get<Dependent>();
  }
  gone = nullptr;
  EXPECT_EQ(order, (std::vector<std::string>{"Dependent", "Base", "Keeper"}));
}

}  // namespace
