#pragma once
// A table asset whose first row names the columns, read row by row by column name:
//
//   void BuildingsInfo::BeginParse() { buildings.clear(); }
//   void BuildingsInfo::ParseLine(const TableRow& row) {
//     int level = 0;
//     if (!TryGetColumnIntValue("level", row, level)) return;
//     ...
//   }
//
// A parse (shipped or fetched) with fewer than two rows changes nothing, and so does a fetched
// one whose header names none of the columns the last parse had (a web page or noise answered
// with success; one warning line). Otherwise BeginParse runs, the header row is read (each name
// trimmed and lower-cased; blank ones skipped; a repeated name logs the error "Duplicated
// column <name> in <asset>" and the first keeps it), then ParseLine for every later row in
// order, blank rows included: a subclass decides what to skip. A body that was not typed as a table is read as tab-separated text.
//
// The typed reads use the invariant number rules (Quillfern/Helpers/Utils/InvariantNumber.h);
// each sets value to empty or zero first and answers false for an unknown column (the name is
// lower-cased, not trimmed), a row without a cell at the column, or a cell that does not read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Quillfern/Helpers/Utils/RemoteData.h"

namespace Game::Core::Utils {

using Quillfern::Helpers::Utils::TableRow;
using Quillfern::Helpers::Utils::TableRows;

class ColumnRemoteData : public Quillfern::Helpers::Utils::RemoteData {
 public:
  using RemoteData::OnData;
  void OnData(const std::string& data) override;
  void OnData(const TableRows& rows) override;

  bool TryGetColumnStringValue(std::string_view column, const TableRow& row, std::string& value) const;
  bool TryGetColumnBoolValue(std::string_view column, const TableRow& row, bool& value) const;
  bool TryGetColumnIntValue(std::string_view column, const TableRow& row, std::int32_t& value) const;
  bool TryGetColumnLongValue(std::string_view column, const TableRow& row, std::int64_t& value) const;
  bool TryGetColumnFloatValue(std::string_view column, const TableRow& row, float& value) const;
  bool TryGetColumnDoubleValue(std::string_view column, const TableRow& row, double& value) const;

  // Resolved as RemoteData and as ColumnRemoteData besides its own type.
  void ExposeInterfaces(Engine::DI::RegistrationBuilder<Engine::Asset>& registration) const override;

  // Column name (trimmed, lower case) to its index; empty before the first parse.
  const std::unordered_map<std::string, int>& Headers() const;
  bool HasHeaders() const { return headers.has_value(); }

 protected:
  ColumnRemoteData() = default;

  // A parse begins: clear the records.
  virtual void BeginParse() = 0;
  // One data row: turn it into a record, or skip it.
  virtual void ParseLine(const TableRow& columns) = 0;

 private:
  // The cell of the named column in row, or null.
  const std::string* Cell(std::string_view column, const TableRow& row) const;

  std::optional<std::unordered_map<std::string, int>> headers;
};

}  // namespace Game::Core::Utils
