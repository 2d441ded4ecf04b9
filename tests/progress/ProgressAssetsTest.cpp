// The progression tables: a malformed file is refused naming its file, line and field.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scenes/readers/AssetFile.h"
#include "scenes/readers/ProgressAssets.h"

namespace {

// Feeds broken JSON texts to the three progression parsers and checks that the error points to the
// right place, then loads the shipped tables and checks their size and a few rows. A row of the
// case table pairs a parser with a text and the part of the message that must appear. One loop
// runs them all under the made-up file name t.json, so nothing is read from disk until the shipped
// tables are loaded.
struct BadFile {
    const char* problem;
    std::function<void(const std::string&, const std::string&)> parse;
    const char* text;
    const char* expected;  // what the message must name
};

// These wrappers drop the parsers' different return types, so that all three fit the one parse
// signature.
const auto items = [](const std::string& n, const std::string& t) { scenes::parseItemTable(n, t); };
const auto versus = [](const std::string& n, const std::string& t) { scenes::parseVersusSetup(n, t); };
const auto names = [](const std::string& n, const std::string& t) { scenes::parseOpponentNames(n, t); };

// Line breaks inside the texts are part of the cases, because the expected line numbers count
// them: the negative fee stands after two breaks, hence t.json:3. Some texts lack a second field
// as well, which fixes the order of the checks. The tier under "no countdown" has no opponent, yet
// countdownFrom must be the field reported, and the unknown picture must be reported before the
// missing grants.
const BadFile kBadFiles[] = {
    {"levels not increasing", items,
     "{\"items\": [\n"
     " {\"name\": \"a\", \"picture\": \"body\", \"levelReqired\": 3, \"grants\": {\"bike\": 0, \"part\": \"all\"}},\n"
     " {\"name\": \"b\", \"picture\": \"body\", \"levelReqired\": 3, \"grants\": {\"bike\": 0, \"part\": \"all\"}}\n"
     "]}",
     "t.json:" /* the nearest line the field name is on */ "2: field 'items[1].levelReqired' must be above"},
    {"a level that is not whole", items,
     "{\"items\": [\n {\"name\": \"a\", \"picture\": \"body\",\n  \"levelReqired\": 2.5}]}",
     "t.json:3: field 'items[0].levelReqired' must be a whole number"},
    {"an unknown picture", items,
     "{\"items\": [{\"name\": \"a\", \"picture\": \"hat\", \"levelReqired\": 2}]}",
     "field 'items[0].picture' must be"},
    {"a part grant without its level", items,
     "{\"items\": [{\"name\": \"a\", \"picture\": \"kit\", \"levelReqired\": 2,\n"
     "  \"grants\": {\"bike\": 1, \"part\": \"Body\"}}]}",
     "field 'items[0].grants.level' is missing"},
    {"no items", items, "{\"items\": []}", "field 'items' must be a non-empty list"},
    {"a negative fee", versus,
     "{\"countdownFrom\": 5,\n \"tiers\": [\n  {\"name\": \"x\", \"fee\": -5}]}",
     "t.json:3: field 'tiers[0].fee' must not be negative"},
    {"a fee in text", versus, "{\"countdownFrom\": 5, \"tiers\": [{\"name\": \"x\", \"fee\": \"500\"}]}",
     "field 'tiers[0].fee' must be a whole number"},
    {"a tier without its opponent", versus, "{\"countdownFrom\": 5, \"tiers\": [{\"name\": \"x\", \"fee\": 5}]}",
     "field 'tiers[0].opponent' is missing"},
    {"an opponent that does not move", versus,
     "{\"countdownFrom\": 5, \"tiers\": [{\"name\": \"x\", \"fee\": 5,\n \"opponent\": {\"bike\": \"cub\", \"speed\": 0}}]}",
     "t.json:2: field 'tiers[0].opponent.speed' must be above 0"},
    {"no countdown", versus, "{\"tiers\": [{\"name\": \"x\", \"fee\": 5}]}", "field 'countdownFrom' is missing"},
    {"a bad star colour", versus, "{\"countdownFrom\": 5, \"starColor\": \"gold\", \"tiers\": [{\"name\": \"x\", \"fee\": 5}]}",
     "field 'starColor' must be a colour"},
    {"an empty name", names, "{\"names\": [\"Ann\", \"\"]}", "field 'names[1]' must be a non-empty text"},
    {"not JSON", names, "{\"names\": [\n\"Ann\",,]}", "t.json:2: not valid JSON"},
};

TEST(ProgressAssetsTest, MalformedTablesNameFileLineAndField) {
    for (const BadFile& f : kBadFiles) {
        SCOPED_TRACE(f.problem);
        try {
            f.parse("t.json", f.text);
            // Reached only when the parser did not throw. An exception of another type is not
            // caught here and ends the test before the remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const scenes::AssetError& e) {
            // A substring is enough, so the rest of the message may be reworded without touching
            // the table.
            EXPECT_NE(std::string(e.what()).find(f.expected), std::string::npos) << e.what();
        }
    }
}

TEST(ProgressAssetsTest, ShippedTablesLoad) {
    const auto setup = scenes::loadVersusSetup();
    EXPECT_EQ(setup.countdownFrom, 5);
    EXPECT_EQ(setup.tiers.size(), 4u);
    EXPECT_GE(scenes::loadOpponentNames().size(), 10u);
    const auto rows = scenes::loadItemTable();
    // An assertion that stops the test, since rows[0] and rows[12] are indexed below.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0].grants.bike, 0);
    EXPECT_EQ(rows[0].grants.part, "Body");
    EXPECT_EQ(rows[0].grants.level, 1);
    EXPECT_EQ(rows[12].grants.part, "all");
}

}  // namespace
