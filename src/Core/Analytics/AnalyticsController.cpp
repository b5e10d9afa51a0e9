/*
 * Turns progress through locations and waves into mission events and hands them to an analytics
 * client. Each location or wave call picks the event type, then passes through the LogMission
 * method for its outcome to Send, which has MakeEvent fill in the event. The client is looked up
 * in the constructor and may be absent, in which case events are dropped.
 */
#include "Core/Analytics/AnalyticsController.h"

#include <string>

#include "Core/Logger/Log.h"
#include "Engine/DI/Resolver.h"

namespace Core::Analytics {

namespace AnalyticsControllerText {

constexpr std::string_view Location = "Location";
constexpr std::string_view Wave = "Wave";

// Changes ASCII letters only, whatever the locale, so event names come out the same on every
// device; other bytes pass through unchanged.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace AnalyticsControllerText

using Core::Logger::Log;
using Core::Logger::LogTag;

AnalyticsController::AnalyticsController(Engine::DI::Resolver& resolver)
    : client(resolver.TryResolve<IAnalyticsClient>()) {
  // A missing client is tolerated: the warning is logged here, once per controller, and not for
  // each dropped event.
  if (client == nullptr) {
    Log::TraceWarning(LogTag::Common, "AnalyticsController: no analytics client; events are dropped");
  }
}

MissionEvent AnalyticsController::MakeEvent(MissionEventKind kind, std::string_view type, int id, int attempt,
                                            bool isTutorial) {
  MissionEvent event;
  event.Kind = kind;
  event.Type = std::string(type);
  event.Name = AnalyticsControllerText::Lower(type);
  // Type keeps its capitals while Name and Id do not: "Wave" with id 3 gives Name "wave" and Id
  // "wave_3".
  event.Id = event.Name + "_" + std::to_string(id);
  event.Attempt = attempt;
  // A started event keeps the Score a new MissionEvent has; completed and failed ones carry 0.
  if (kind != MissionEventKind::Started) event.Score = 0;
  event.IsTutorial = isTutorial;
  return event;
}

void AnalyticsController::Send(MissionEventKind kind, std::string_view type, int id, int attempt, bool isTutorial) {
  if (client == nullptr) return;
  client->Send(MakeEvent(kind, type, id, attempt, isTutorial));
}

void AnalyticsController::LogLocationStarted(int locationId) {
  // The caller gives no attempt number for a location, so it is reported as attempt 1, outside the
  // tutorial.
  LogMissionStartedEvent(AnalyticsControllerText::Location, locationId, 1, false);
}

void AnalyticsController::LogLocationCompleted(int locationId) {
  LogMissionCompletedEvent(AnalyticsControllerText::Location, locationId, 1, false);
}

void AnalyticsController::LogWaveStarted(int waveId, int attempt, bool isTutorial) {
  LogMissionStartedEvent(AnalyticsControllerText::Wave, waveId, attempt, isTutorial);
}

void AnalyticsController::LogWaveCompleted(int waveId, int attempt, bool isTutorial) {
  LogMissionCompletedEvent(AnalyticsControllerText::Wave, waveId, attempt, isTutorial);
}

void AnalyticsController::LogWaveFailed(int waveId, int attempt, bool isTutorial) {
  LogMissionFailedEvent(AnalyticsControllerText::Wave, waveId, attempt, isTutorial);
}

void AnalyticsController::LogMissionStartedEvent(std::string_view type, int id, int missionAttempt, bool isTutorial) {
  Send(MissionEventKind::Started, type, id, missionAttempt, isTutorial);
}

void AnalyticsController::LogMissionCompletedEvent(std::string_view type, int id, int missionAttempt,
                                                   bool isTutorial) {
  Send(MissionEventKind::Completed, type, id, missionAttempt, isTutorial);
}

void AnalyticsController::LogMissionFailedEvent(std::string_view type, int id, int attempt, bool isTutorial) {
  Send(MissionEventKind::Failed, type, id, attempt, isTutorial);
}

}  // namespace Core::Analytics
