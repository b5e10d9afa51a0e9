#pragma once
// Keeps every event it is sent, in order: the client of tests and of runs that must leave no
// file behind.

#include <vector>

#include "Core/Analytics/IAnalyticsClient.h"

namespace Core::Analytics {

class MemoryAnalyticsClient final : public IAnalyticsClient {
 public:
  void Send(const MissionEvent& event) override { events.push_back(event); }
  const std::vector<MissionEvent>& Events() const { return events; }
  void Clear() { events.clear(); }

 private:
  std::vector<MissionEvent> events;
};

}  // namespace Core::Analytics
