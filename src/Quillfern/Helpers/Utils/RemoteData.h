#pragma once
// Base of every table asset: data authored with the game that ships with its parsed records and
// can fetch its sheet again over HTTP (Engine::HttpClient), parse it into the asset's records in
// memory and announce that the data is ready. Nothing fetched is ever written back.
//
// Shipped records: the file <content>/tables/<table>.tsv named by the "table" field is parsed
// when the asset is loaded, through the same OnData a fetch calls, before any fetch.
//
// Fetch (FetchData, Init in mode OnInit, loading in mode OnEnable), one routine per call,
// resumed once per frame:
//   1. a blank DataURL(): warning "Data URL is empty", MarkReady(false);
//   2. GET with the time-out, "Requesting data...", wait for the answer;
//   3. a network or HTTP error: warning "Request data error: <error>", MarkReady(false);
//   4. "Response is accepted"; the media type (Content-Type up to ';', compared exactly)
//      "text/csv" or "text/tab-separated-values" makes the body a table (SplitTable with ','
//      or tab) for OnData(table); any other gives the raw text to OnData(text);
//   5. "Data is ready", MarkReady(true).
// A body larger than HttpClient::MaxBodyBytes (a client that let one through) is a request
// error like any other. An exception from OnData ends that routine with the error "Cannot read
// the data: <what>" and the asset does not become ready by it; whatever OnData kept of the
// records before the fault stays. Every message is "<asset name>: <message>".
//
// Who calls Init: the balance tables are initialised at start-up by TablesInitializer (a
// service of the root scope); other owners (the localisation) call it on their own tables.
// FetchAllLoaded asks every table read so far to fetch again (the F5 key while playing).
//
// MarkReady(withFetching) raises OnDataUpdate every time and, the first time (IsReady() false),
// sets IsReady() and raises OnDataReady. withFetching says whether usable data is there.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "Engine/Assets/Asset.h"
#include "Engine/Core/Event.h"
#include "Engine/DI/RegistrationBuilder.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Serialization/FieldJson.h"
#include "Quillfern/Helpers/Utils/TableText.h"

namespace Quillfern::Helpers::Utils {

enum class FetchBehaviour : int {
  Manual = 0,
  // The development modes behave as Manual: every build of this game is a release build.
  OnInitIfDevelopmentBuild = 1,
  OnInit = 2,
  OnEnableIfDevelopmentBuild = 3,
  OnEnable = 4,
};

constexpr auto EnumEntries(FetchBehaviour) {
  return std::array{Engine::EnumEntry{"Manual", FetchBehaviour::Manual},
                    Engine::EnumEntry{"OnInitIfDevelopmentBuild", FetchBehaviour::OnInitIfDevelopmentBuild},
                    Engine::EnumEntry{"OnInit", FetchBehaviour::OnInit},
                    Engine::EnumEntry{"OnEnableIfDevelopmentBuild", FetchBehaviour::OnEnableIfDevelopmentBuild},
                    Engine::EnumEntry{"OnEnable", FetchBehaviour::OnEnable}};
}

class RemoteData : public Engine::Asset {
 public:
  // Raised once per ready cycle, with withFetching.
  Engine::Event<bool> OnDataReady;
  // Raised after every fetch and every Init, with withFetching.
  Engine::Event<bool> OnDataUpdate;

  bool IsReady() const { return isReady; }

  virtual std::string_view DataURL() const { return dataUrl; }
  // A fetched body that is not typed as a table. The base logs an error.
  virtual void OnData(const std::string& data);
  // A fetched or shipped table. The base logs an error.
  virtual void OnData(const TableRows& table);
  // Called by the owner when it starts using the asset: fetches in mode OnInit, else marks the
  // stored records ready at once. Nothing when already ready.
  virtual void Init();
  // The asset was loaded (enabled): in mode OnEnable it becomes not ready and fetches.
  virtual void OnEnable();

  // Starts a new fetch routine and returns at once; allowed at any time.
  void FetchData();
  // FetchData on every table asset of the application's registry that is alive, in the order
  // they were read; how many were asked.
  static int FetchAllLoaded(Engine::Application& app);
  void MarkReady(bool withFetching);

  void Log(std::string_view message) const;
  void LogWarning(std::string_view message) const;
  void LogError(std::string_view message) const;

  // data as a 32-bit integer under the invariant number rules (InvariantNumber.h); -1 when it
  // is not one.
  static int TryGetInt(std::string_view data);
  // data with every ',' read as the decimal point, as a double; -1.0 when it is not one.
  static double TryGetDouble(std::string_view data);
  // "B1~(0,1)" for row 0, column 1; a negative column is '*': "*5~(4,*)".
  static std::string GetTableAddress(int row, int col);

  const std::string& GetDataUrl() const { return dataUrl; }
  void SetDataUrl(std::string value) { dataUrl = std::move(value); }
  int GetTimeout() const { return timeout; }
  void SetTimeout(int seconds) { timeout = seconds; }
  FetchBehaviour GetFetchBehaviour() const { return fetchBehaviour; }
  void SetFetchBehaviour(FetchBehaviour value) { fetchBehaviour = value; }
  // The shipped table's name below <content>/tables/, without ".tsv"; empty for none.
  const std::string& ShippedTableName() const { return table; }
  // True while OnData reads a fetched answer (not the shipped table or one handed in directly).
  bool IsReadingFetched() const { return readingFetched; }

  // Parses the shipped table (when "table" names one) and then enables the asset.
  void OnLoaded() override;
  // Resolved as RemoteData too, so a scope can hand out every table it holds. A subclass that
  // adds an interface calls this first.
  void ExposeInterfaces(Engine::DI::RegistrationBuilder<Engine::Asset>& registration) const override;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("dataUrl", &RemoteData::dataUrl), Engine::Field("timeout", &RemoteData::timeout),
                      Engine::Field("fetchBehaviour", &RemoteData::fetchBehaviour),
                      Engine::Field("table", &RemoteData::table)};
  }

 protected:
  RemoteData() = default;
  // Reads the shipped table into the records through OnData(table); false (logged) when the
  // file cannot be used or OnData fails on it.
  bool LoadShippedTable();

  std::string dataUrl;
  int timeout = 5;
  FetchBehaviour fetchBehaviour = FetchBehaviour::Manual;
  std::string table;

 private:
  static Engine::Routine Fetch(RemoteData* self);
  std::string Prefixed(std::string_view message) const;

  bool isReady = false;
  bool readingFetched = false;
};

}  // namespace Quillfern::Helpers::Utils
