/*
 * Feeds a table asset from two sources, its shipped file and an HTTP fetch, which meet in the
 * virtual OnData overloads. Loading parses the shipped file first and only then lets OnEnable
 * start a fetch, so fetched data is applied over the shipped records. Fetch is a coroutine that
 * waits frame by frame and reports through MarkReady, the one place that raises the two events.
 * The isReady flag decides whether OnDataReady is raised again.
 */
#include "Quillfern/Helpers/Utils/RemoteData.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Object/Ref.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Routines/Waits.h"
#include "Quillfern/Helpers/Extensions/ExtensionsString.h"
#include "Quillfern/Helpers/Extensions/ExtensionsWeb.h"
#include "Quillfern/Helpers/Utils/InvariantNumber.h"
#include "Quillfern/Helpers/Utils/ShippedTable.h"

namespace Quillfern::Helpers::Utils {

using Extensions::ExtensionsString;

std::string RemoteData::Prefixed(std::string_view message) const {
  return fmt::format("{0}: {1}", GetName(), message);
}

void RemoteData::Log(std::string_view message) const { GetApplication().GetLogger().Log(Prefixed(message), this); }

void RemoteData::LogWarning(std::string_view message) const {
  GetApplication().GetLogger().LogWarning(Prefixed(message), this);
}

void RemoteData::LogError(std::string_view message) const {
  GetApplication().GetLogger().LogError(Prefixed(message), this);
}

void RemoteData::OnData(const std::string& data) {
  (void)data;
  // Logs without throwing, so a Fetch that lands here still ends with MarkReady(true).
  LogError("Override OnData to interpret received data");
}

void RemoteData::OnData(const TableRows& rows) {
  (void)rows;
  LogError("Override OnData to interpret received table");
}

void RemoteData::Init() {
  if (isReady) return;
  if (fetchBehaviour == FetchBehaviour::OnInit) {
    Log("Auto-fetching");
    // The asset stays not ready until the routine reaches MarkReady, so another Init before then
    // starts another fetch.
    FetchData();
  } else {
    Log("Initializing with no auto-fetching");
    MarkReady(true);
  }
}

void RemoteData::OnEnable() {
  if (fetchBehaviour != FetchBehaviour::OnEnable) return;
  // Cleared so that the MarkReady at the end of this fetch raises OnDataReady again.
  isReady = false;
  Log("Auto-fetching");
  FetchData();
}

void RemoteData::OnLoaded() {
  // The result is not needed: a shipped table that fails is logged and the asset is still enabled.
  // Reading it does not mark the asset ready.
  if (!table.empty()) LoadShippedTable();
  OnEnable();
}

bool RemoteData::LoadShippedTable() {
  const Utils::ShippedTable shipped = Utils::ShippedTable::Load(GetApplication(), table);
  // ShippedTable::Load has already logged the reason.
  if (!shipped) return false;
  try {
    OnData(shipped.Rows);
  } catch (const std::exception& failure) {
    LogError(std::string("Cannot read the data: ") + failure.what());
    return false;
  } catch (...) {
    LogError("Cannot read the data: an unknown fault");
    return false;
  }
  return true;
}

void RemoteData::ExposeInterfaces(Engine::DI::RegistrationBuilder<Engine::Asset>& registration) const {
  registration.AsIfInstanceOf<RemoteData>();
}

// A fetch still running is not looked for, so overlapping calls each deliver their own data and
// events.
void RemoteData::FetchData() { GetApplication().Routines().Start(this, Fetch(this)); }

int RemoteData::FetchAllLoaded(Engine::Application& app) {
  // Collected first: a fetch that ends at once (a blank address) runs listeners that may read
  // further assets.
  std::vector<Engine::Ref<RemoteData>> tables;
  for (Engine::Asset* asset : app.Assets().LoadedAssets()) {
    if (auto* remote = dynamic_cast<RemoteData*>(asset)) tables.emplace_back(remote);
  }
  int asked = 0;
  for (const Engine::Ref<RemoteData>& remote : tables) {
    // Listeners run by an earlier fetch may have destroyed this asset; it is then skipped and not
    // counted.
    if (RemoteData* alive = remote.Get()) {
      alive->FetchData();
      ++asked;
    }
  }
  return asked;
}

void RemoteData::MarkReady(bool withFetching) {
  // Raised before the flag changes, so on the first round its listeners still see IsReady() false.
  OnDataUpdate.Invoke(withFetching);
  if (isReady) return;
  // Set before the event, so a listener that calls Init or MarkReady does not raise OnDataReady a
  // second time.
  isReady = true;
  OnDataReady.Invoke(withFetching);
}

Engine::Routine RemoteData::Fetch(RemoteData* self) {
  const std::string url(self->DataURL());
  if (ExtensionsString::IsBlank(url)) {
    self->LogWarning("Data URL is empty");
    self->MarkReady(false);
    co_return;
  }
  // self is a plain pointer used again after the waits, so the asset must outlive this routine.
  std::shared_ptr<Engine::HttpRequest> request = self->GetApplication().Http().Get({url, self->timeout});
  self->Log("Requesting data...");
  while (!request->IsDone()) co_await Engine::NextFrame{};
  if (request->HasError()) {
    // The error text belongs to the request, so it is read before the reset; the reset then drops
    // the routine's hold before listeners run.
    self->LogWarning("Request data error: " + request->Error());
    request.reset();
    self->MarkReady(false);
    co_return;
  }
  if (request->Text().size() > Engine::HttpClient::MaxBodyBytes) {
    self->LogWarning("Request data error: the body is larger than " +
                     std::to_string(Engine::HttpClient::MaxBodyBytes) + " bytes");
    request.reset();
    self->MarkReady(false);
    co_return;
  }
  self->Log("Response is accepted");
  const std::string contentType = Extensions::ExtensionsWeb::GetContentType(request.get());
  // "text/csv; charset=utf-8" becomes "text/csv"; without a ';' find gives npos and the whole
  // value is kept.
  const std::string mediaType = contentType.substr(0, contentType.find(';'));
  // The destructor clears the flag on every way out, the co_return in each catch included. The
  // guard lives to the end of the routine, so the flag is still set while MarkReady(true) runs its
  // listeners.
  struct ReadingFetched {
    bool& Flag;
    explicit ReadingFetched(bool& flag) : Flag(flag) { Flag = true; }
    ~ReadingFetched() { Flag = false; }
  } reading(self->readingFetched);
  // A fault in OnData leaves without MarkReady, so this fetch raises neither event, whereas a
  // failed request reports MarkReady(false).
  try {
    if (mediaType == "text/csv" || mediaType == "text/tab-separated-values") {
      const char separator = mediaType.find("tab") != std::string::npos ? '\t' : ',';
      const TableRows rows = SplitTable(request->Text(), separator);
      self->OnData(rows);
    } else {
      self->OnData(request->Text());
    }
  } catch (const std::exception& failure) {
    self->LogError(std::string("Cannot read the data: ") + failure.what());
    request.reset();
    co_return;
  } catch (...) {
    self->LogError("Cannot read the data: an unknown fault");
    request.reset();
    co_return;
  }
  request.reset();
  self->Log("Data is ready");
  self->MarkReady(true);
}

int RemoteData::TryGetInt(std::string_view data) {
  std::int32_t value = 0;
  // A cell that really holds -1 cannot be told from a failed read.
  return TryParseInvariant(data, value) ? value : -1;
}

double RemoteData::TryGetDouble(std::string_view data) {
  std::string text(data);
  for (char& c : text) {
    // "1,5" is 1.5 here but 15 in TryGetInt. "1,234.5" turns into "1.234.5", which has two points
    // and gives -1.0.
    if (c == ',') c = '.';
  }
  double value = 0;
  return TryParseInvariant(text, value) ? value : -1.0;
}

std::string RemoteData::GetTableAddress(int row, int col) {
  std::string address;
  // One character stands for the column, so it is a letter only for columns 0 to 25. Row 2, column
  // 3 gives "D3~(2,3)".
  address.push_back(col < 0 ? '*' : static_cast<char>('A' + col));
  address += std::to_string(row + 1);
  address += "~(";
  address += std::to_string(row);
  address.push_back(',');
  address += col < 0 ? std::string("*") : std::to_string(col);
  address.push_back(')');
  return address;
}

}  // namespace Quillfern::Helpers::Utils
