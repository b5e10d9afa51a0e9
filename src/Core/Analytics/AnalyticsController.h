#pragma once
// Reports the progress of locations and waves as mission events: started, completed and
// failed, each with a type ("Location", "Wave"), its lower-case name, an id "{name}_{number}"
// (location_3, wave_12), the attempt and whether the tutorial runs; completed and failed
// missions carry a score of 0. Location events always count as attempt 1 outside the
// tutorial; wave events take both from the caller.
//
// It lives in the application scope and sends to the IAnalyticsClient registered there; with
// none registered it warns once when made and drops every event. It keeps no state.

#include <string_view>

#include "Core/Analytics/IAnalyticsClient.h"

namespace Engine::DI {
class Resolver;
}

namespace Core::Analytics {

class AnalyticsController {
 public:
  explicit AnalyticsController(Engine::DI::Resolver& resolver);
  explicit AnalyticsController(IAnalyticsClient* sendTo) : client(sendTo) {}

  void LogLocationStarted(int locationId);
  void LogLocationCompleted(int locationId);
  void LogWaveStarted(int waveId, int attempt, bool isTutorial);
  void LogWaveCompleted(int waveId, int attempt, bool isTutorial);
  void LogWaveFailed(int waveId, int attempt, bool isTutorial);

  void LogMissionStartedEvent(std::string_view type, int id, int missionAttempt, bool isTutorial);
  void LogMissionCompletedEvent(std::string_view type, int id, int missionAttempt, bool isTutorial);
  void LogMissionFailedEvent(std::string_view type, int id, int attempt, bool isTutorial);

  // The event a mission call sends (public for the tests of the wire format).
  static MissionEvent MakeEvent(MissionEventKind kind, std::string_view type, int id, int attempt, bool isTutorial);

 private:
  void Send(MissionEventKind kind, std::string_view type, int id, int attempt, bool isTutorial);

  IAnalyticsClient* client = nullptr;
};

}  // namespace Core::Analytics
