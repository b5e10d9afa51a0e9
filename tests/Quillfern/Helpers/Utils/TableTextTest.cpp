/*
 * Checks how separated text becomes rows of cells, first as a split of a string in memory and then
 * as a load from the content folder. Both halves run lists of cases, and SCOPED_TRACE names the
 * case that failed. The load tests write their own files, then compare the returned table with the
 * messages the fixture's log captured, so the log has to be cleared between loads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillfern/Helpers/HelpersFixture.h"
#include "Quillfern/Helpers/Utils/ShippedTable.h"
#include "Quillfern/Helpers/Utils/TableText.h"

namespace HelpersTests::Tables {

using Quillfern::Helpers::Utils::ShippedTable;
using Quillfern::Helpers::Utils::SplitTable;
using Quillfern::Helpers::Utils::TableRows;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(TableText, SplitsAsAFetchedSheetIsSplit) {
  struct Case {
    const char* name;
    std::string text;
    char separator;
    TableRows rows;
  };
  // A closing line feed opens one more row with a single empty cell, and empty text is one such
  // row. Stripping touches the two ends of a line and spares tabs: " \t a \t \r" loses its outer
  // spaces and the return, and the two tabs left still cut it into "", " a " and "".
  const std::vector<Case> cases = {
      {"crlf line ends", "a\tb\r\n", '\t', {{"a", "b"}, {""}}},
      {"trailing tab keeps an empty cell", "a\tb\t", '\t', {{"a", "b", ""}}},
      {"final line feed", "h\nx\n", '\t', {{"h"}, {"x"}, {""}}},
      {"empty text", "", '\t', {{""}}},
      {"only spaces and returns are stripped", " \t a \t \r", '\t', {{"", " a ", ""}}},
      {"a return inside a line stays", "a\rb\tc", '\t', {{"a\rb", "c"}}},
      {"no quoting", "\"a\tb\"\t\"\"", '\t', {{"\"a", "b\"", "\"\""}}},
      {"ragged and blank rows keep their widths", "h1\th2\th3\nx\n\ny\tz\tw\tv", '\t',
       {{"h1", "h2", "h3"}, {"x"}, {""}, {"y", "z", "w", "v"}}},
      {"lone returns are blank rows", "\r\n\r", '\t', {{""}, {""}}},
      {"comma-separated", "a,b\t c,\n", ',', {{"a", "b\t c", ""}, {""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitTable(c.text, c.separator), c.rows);
  }
}

class ShippedTables : public HelpersApp {
 protected:
  std::string File(const std::string& name) const { return (dir.Path() / "tables" / (name + ".tsv")).string(); }
};

TEST_F(ShippedTables, ReadsTheFileNamedAfterTheTable) {
  // The escape \xBF ends at the w because w is no hex digit; a column name starting with a to f
  // would be read as part of it.
  dir.Write("tables/Battle/Waves.tsv", "\xEF\xBB\xBFwave\tenemies\r\n1\tgoblin=3\r\n2\r\n");
  const ShippedTable table = ShippedTable::Load(app, "Battle/Waves");
  ASSERT_TRUE(table) << table.Error;
  EXPECT_EQ(table.File, File("Battle/Waves"));
  // The byte-order mark of a sheet export is not part of the first column's name.
  EXPECT_EQ(table.Rows, (TableRows{{"wave", "enemies"}, {"1", "goblin=3"}, {"2"}, {""}}));
  EXPECT_THAT(log.messages, IsEmpty());
}

TEST_F(ShippedTables, UnusableFilesGiveNoRows) {
  struct Case {
    const char* name;
    const char* table;
    std::string text;  // written unless the case is about a missing file
    // The part of the message that follows the file's path.
    std::string error;
  };
  const std::string tooBig(ShippedTable::MaxFileSize + 1, 'a');
  // The NUL case passes its length because a string built from the bare literal would stop at the
  // NUL: 8 bytes of header line and 7 of the second line make 15.
  const std::vector<Case> cases = {
      {"missing", "Missing", "", ": cannot read the file: it does not exist"},
      {"empty", "Empty", "", ": no header row: the first line names no column"},
      {"blank header", "Blank", " \t \r\nx\ty\n", ": no header row: the first line names no column"},
      {"NUL byte", "Binary", std::string("id\tname\n1\tax\0e\n", 15), ": line 2: a NUL byte: a table is text"},
      {"not UTF-8", "Latin", "id\tname\n1\tcaf\xE9\n", ": line 2: not UTF-8 text"},
      {"too big", "Big", tooBig, ": the table is larger than 8388608 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name decides, not the text, because the "empty" case has no text either and still needs
    // its file.
    if (std::string(c.name) != "missing") dir.Write(std::string("tables/") + c.table + ".tsv", c.text);
    log.messages.clear();
    const ShippedTable table = ShippedTable::Load(app, c.table);
    EXPECT_FALSE(table);
    EXPECT_THAT(table.Rows, IsEmpty());
    EXPECT_EQ(table.Error, File(c.table) + c.error);
    EXPECT_THAT(log.Errors(), ElementsAre(table.Error));
  }
  log.messages.clear();
  // The message is about the name, not about a file that cannot be found.
  EXPECT_FALSE(ShippedTable::Load(app, "../assets/Balance"));
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("\"../assets/Balance\" is not a valid table name")));
}

}  // namespace HelpersTests::Tables
