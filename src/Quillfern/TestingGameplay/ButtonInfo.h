#pragma once
// What game code registers with the developer console: a button (its tab, its title and what
// it does) and the tabs that group them, in registration order.

#include <functional>
#include <string>
#include <vector>

namespace Quillfern::TestingGameplay {

struct ButtonInfo {
  std::string TabName;
  std::string TitleText;
  std::function<void()> ButtonCallback;
};

struct TabButtonInfo {
  std::string Name;
  std::vector<ButtonInfo> TestButtonsByTab;
};

}  // namespace Quillfern::TestingGameplay
