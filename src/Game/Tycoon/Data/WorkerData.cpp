/*
 * Moves a worker by replacing its building id; Index stays.
 */
#include "Game/Tycoon/Data/WorkerData.h"

namespace Game::Tycoon::Data {

void WorkerData::SetOnBuilding(int, std::string buildingId) { BuildingId = std::move(buildingId); }

}  // namespace Game::Tycoon::Data
