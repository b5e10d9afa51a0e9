/*
 * Turns a table name into rows of cells, or into a ShippedTable whose Error says why not. Load
 * works out the path, checks the name and the file, reads the bytes and passes them to Parse,
 * which checks the text and splits it at tabs. Parse only returns its error; Load also logs it, so
 * callers of Load need not report it again.
 */
#include "Quillfern/Helpers/Utils/ShippedTable.h"

#include <utf8proc.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "Engine/Application.h"
#include "Engine/Core/ServiceStore.h"
#include "Engine/IO/TablesFolder.h"
#include "Engine/Scene/SceneManager.h"

namespace Quillfern::Helpers::Utils {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

ShippedTable Failed(std::string file, std::string error) {
  ShippedTable table;
  table.File = std::move(file);
  // file was moved from on the line above, so the message is built from table.File.
  table.Error = table.File + ": " + std::move(error);
  return table;
}

// The 1-based line of the byte at offset, for messages.
std::size_t LineAt(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < offset; ++i) line += text[i] == '\n' ? 1 : 0;
  return line;
}

// The offset of the first byte that is not part of UTF-8 text (a NUL counts), or npos.
std::size_t FirstNonText(std::string_view text, bool& isNul) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t at = 0;
  while (at < text.size()) {
    // A NUL is valid UTF-8, so utf8proc would accept it; it needs this test of its own.
    if (text[at] == '\0') {
      isNul = true;
      return at;
    }
    utf8proc_int32_t codepoint = 0;
    const utf8proc_ssize_t read =
        utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(text.size() - at), &codepoint);
    // utf8proc returns a negative code for a malformed sequence. Stopping at zero as well keeps
    // the loop from standing still.
    if (read <= 0) {
      isNul = false;
      return at;
    }
    at += static_cast<std::size_t>(read);
  }
  return std::string_view::npos;
}

}  // namespace

ShippedTable ShippedTable::Parse(std::string_view text, std::string file) {
  // Repeats Load's limit on the bytes actually given, since Parse can also be called directly.
  if (text.size() > MaxFileSize) {
    return Failed(std::move(file), "the table is larger than " + std::to_string(MaxFileSize) + " bytes");
  }
  // Left in place, the mark would become part of the first column's name and make a blank header
  // look named.
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  bool isNul = false;
  if (const std::size_t bad = FirstNonText(text, isNul); bad != std::string_view::npos) {
    return Failed(std::move(file), "line " + std::to_string(LineAt(text, bad)) + ": " +
                                       (isNul ? "a NUL byte: a table is text" : "not UTF-8 text"));
  }
  ShippedTable table;
  table.File = std::move(file);
  table.Rows = SplitTable(text, '\t');
  bool named = false;
  // One cell with visible text is enough: a first line of two tabs and "name" passes, one of tabs
  // alone fails.
  for (const std::string& cell : table.Rows.front()) {
    named = named || cell.find_first_not_of(" \t\r\v\f") != std::string::npos;
  }
  if (!named) return Failed(std::move(table.File), "no header row: the first line names no column");
  return table;
}

ShippedTable ShippedTable::Load(Engine::Application& app, std::string_view name) {
  const auto* chosen = app.Services().Find<Engine::TablesFolder>();
  // A TablesFolder service with a non-empty folder takes the place of the content path's "tables"
  // folder.
  const std::filesystem::path folder =
      chosen != nullptr && !chosen->Folder.empty() ? chosen->Folder : app.ContentPath() / "tables";
  const std::filesystem::path location = folder / (std::string(name) + ".tsv");
  std::string file = location.string();
  const auto fail = [&app](ShippedTable table) {
    app.GetLogger().LogError(table.Error);
    return table;
  };
  // The path above is only put together for the message; the disk is not touched until the name
  // has passed.
  if (!Engine::SceneManager::IsValidContentName(name)) {
    return fail(Failed(std::move(file), "\"" + std::string(name) + "\" is not a valid table name"));
  }
  std::error_code code;
  const auto status = std::filesystem::status(location, code);
  // Tested before code, which may also be set for a missing file and would then give the less
  // exact message below.
  if (status.type() == std::filesystem::file_type::not_found) {
    return fail(Failed(std::move(file), "cannot read the file: it does not exist"));
  }
  if (code || !std::filesystem::is_regular_file(status)) {
    return fail(Failed(std::move(file),
                       "cannot read the file: " + (code ? code.message() : std::string("it is not a regular file"))));
  }
  const std::uintmax_t size = std::filesystem::file_size(location, code);
  if (code) return fail(Failed(std::move(file), "cannot read the file: " + code.message()));
  // Checked before reading, so an oversized file is not loaded into memory first.
  if (size > MaxFileSize) {
    return fail(Failed(std::move(file), "the table is larger than " + std::to_string(MaxFileSize) + " bytes"));
  }
  // Binary mode hands Parse the bytes as stored, with no line-end translation.
  std::ifstream in(location, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) return fail(Failed(std::move(file), "cannot read the file: it cannot be opened"));
  // Parse takes over file and puts it into its result either way, so a failure logged below still
  // names the file.
  ShippedTable table = Parse(text, std::move(file));
  if (!table) return fail(std::move(table));
  return table;
}

}  // namespace Quillfern::Helpers::Utils
