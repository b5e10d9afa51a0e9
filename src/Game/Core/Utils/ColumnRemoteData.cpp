/*
 * Turns a table into records that a subclass reads by column name. Text is split on tabs into
 * rows, the header row becomes a map from name to index, and ParseLine gets the later rows and
 * reads cells back through the TryGetColumn methods. Those share Cell and the map, which stays
 * after the parse so that the next fetch can be judged against it.
 */
#include "Game/Core/Utils/ColumnRemoteData.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Quillfern/Helpers/Extensions/ExtensionsString.h"
#include "Quillfern/Helpers/Utils/InvariantNumber.h"

namespace Game::Core::Utils {

using Quillfern::Helpers::Extensions::ExtensionsString;

void ColumnRemoteData::OnData(const std::string& data) { OnData(Quillfern::Helpers::Utils::SplitTable(data, '\t')); }

void ColumnRemoteData::OnData(const TableRows& rows) {
  if (rows.size() < 2) return;
  std::unordered_map<std::string, int> names;
  const TableRow& header = rows.front();
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string_view trimmed = ExtensionsString::Trim(header[i]);
    if (trimmed.empty()) continue;
    std::string columnName = ExtensionsString::ToLowerInvariant(trimmed);
    if (names.contains(columnName)) {
      GetApplication().GetLogger().LogError("Duplicated column " + columnName + " in " + GetName(), this);
      continue;
    }
    // The index counts skipped cells too, so it fits the data rows: a header of "Id", "", "Level"
    // gives id 0 and level 2.
    names.emplace(std::move(columnName), static_cast<int>(i));
  }
  // A web page or noise answered with success would otherwise clear every record and add none.
  if (IsReadingFetched() && headers && !headers->empty() &&
      std::none_of(names.begin(), names.end(), [this](const auto& column) { return headers->contains(column.first); })) {
    // One shared column is enough to pass, and a header with only blank names is refused. Without
    // earlier headers there is nothing to compare with, so a first fetch goes through.
    LogWarning("Request data error: the sheet has none of the columns of the one read before; its records are kept");
    return;
  }
  // Runs after every early return, because the subclass clears its records here.
  BeginParse();
  // Must be set before the loop: ParseLine finds its cells through this map.
  headers = std::move(names);
  for (std::size_t i = 1; i < rows.size(); ++i) ParseLine(rows[i]);
}

void ColumnRemoteData::ExposeInterfaces(Engine::DI::RegistrationBuilder<Engine::Asset>& registration) const {
  RemoteData::ExposeInterfaces(registration);
  registration.AsIfInstanceOf<ColumnRemoteData>();
}

const std::unordered_map<std::string, int>& ColumnRemoteData::Headers() const {
  // Static, because the method returns a reference that must outlive the call.
  static const std::unordered_map<std::string, int> none;
  return headers ? *headers : none;
}

// The pointer leads into row and is valid only while that row is unchanged. Rows may be shorter
// than the header: index 2 in a row of two cells gives null.
const std::string* ColumnRemoteData::Cell(std::string_view column, const TableRow& row) const {
  if (!headers) return nullptr;
  const auto found = headers->find(ExtensionsString::ToLowerInvariant(column));
  if (found == headers->end()) return nullptr;
  const auto index = static_cast<std::size_t>(found->second);
  return index < row.size() ? &row[index] : nullptr;
}

// An empty cell that exists still answers true, with an empty value.
bool ColumnRemoteData::TryGetColumnStringValue(std::string_view column, const TableRow& row, std::string& value) const {
  value.clear();
  const std::string* cell = Cell(column, row);
  if (cell == nullptr) return false;
  value = *cell;
  return true;
}

bool ColumnRemoteData::TryGetColumnBoolValue(std::string_view column, const TableRow& row, bool& value) const {
  value = false;
  const std::string* cell = Cell(column, row);
  return cell != nullptr && Quillfern::Helpers::Utils::TryParseBool(*cell, value);
}

namespace ColumnRemoteDataDetail {
template <class T>
bool ReadNumber(const std::string* cell, T& value) {
  value = 0;
  return cell != nullptr && Quillfern::Helpers::Utils::TryParseInvariant(*cell, value);
}
}  // namespace ColumnRemoteDataDetail

using ColumnRemoteDataDetail::ReadNumber;

bool ColumnRemoteData::TryGetColumnIntValue(std::string_view column, const TableRow& row, std::int32_t& value) const {
  return ReadNumber(Cell(column, row), value);
}

bool ColumnRemoteData::TryGetColumnLongValue(std::string_view column, const TableRow& row, std::int64_t& value) const {
  return ReadNumber(Cell(column, row), value);
}

bool ColumnRemoteData::TryGetColumnFloatValue(std::string_view column, const TableRow& row, float& value) const {
  return ReadNumber(Cell(column, row), value);
}

bool ColumnRemoteData::TryGetColumnDoubleValue(std::string_view column, const TableRow& row, double& value) const {
  return ReadNumber(Cell(column, row), value);
}

}  // namespace Game::Core::Utils
