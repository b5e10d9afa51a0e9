#pragma once
// A table asset read as plain rows (the localisation tables): subclasses take OnData(table).
// debugDataUrl is the address a development build would use; this game's builds are release
// builds, so DataURL() is always dataUrl.

#include <string>
#include <tuple>

#include "Quillfern/Helpers/Utils/RemoteData.h"

namespace Quillfern::Helpers::Utils {

class SimpleTSVRemoteData : public RemoteData {
 public:
  std::string_view DataURL() const override { return dataUrl; }

  static constexpr auto Fields() {
    return std::tuple_cat(RemoteData::Fields(),
                          std::tuple{Engine::Field("debugDataUrl", &SimpleTSVRemoteData::debugDataUrl)});
  }

 protected:
  SimpleTSVRemoteData() = default;

  std::string debugDataUrl;
};

}  // namespace Quillfern::Helpers::Utils
