#pragma once
// Where the analytics controller's mission events go. The shipped client appends them to a
// JSON-lines file (JsonLinesAnalyticsClient); tests record them (MemoryAnalyticsClient).
// A client never throws: a lost analytics event must not stop the game.

#include <optional>
#include <string>

namespace Core::Analytics {

enum class MissionEventKind { Started, Completed, Failed };

// "mission_started", "mission_completed", "mission_failed".
const char* KindName(MissionEventKind kind);

struct MissionEvent {
  MissionEventKind Kind = MissionEventKind::Started;
  std::string Type;  // "Location", "Wave"
  std::string Name;  // the type in lower case
  std::string Id;    // "{name}_{number}": location_3, wave_12
  int Attempt = 0;
  // Completed and failed missions report a score; started ones have none.
  std::optional<int> Score;
  bool IsTutorial = false;

  friend bool operator==(const MissionEvent&, const MissionEvent&) = default;
};

class IAnalyticsClient {
 public:
  virtual ~IAnalyticsClient() = default;
  virtual void Send(const MissionEvent& event) = 0;
};

}  // namespace Core::Analytics
