// The upgrade tables are content: a table that cannot be bought from fails at load, naming the
// file, the object and the field.
#include <gtest/gtest.h>

#include <string>

#include "game/shop/ProgressionRegistration.h"
#include "support/SceneProblems.h"

namespace {

using testsupport::anyMentions;

// Each case hands one broken table to the loader's problem check and looks for an error that names
// the field and the reason, then for one that names the object and the field. The cases cover too
// few rows, a negative price, a missing key and a misspelt one.
TEST(ProgressionContent, ATableThatCannotBeBoughtFromIsAContentError) {
    struct Case {
        const char* component;
        const char* table;
        const char* field;
        const char* message;
    };
    // Two rows are the least because the first is the starting level and the second the first
    // thing to buy. A price of 0 is allowed, so only the -250 is at fault in its table.
    const Case cases[] = {
        {"UpgradeCubes", R"("cubes":[{"cubes":0,"price":0}])", "\"cubes\"", "expected at least 2 rows"},
        {"UpgradeCubes", R"("cubes":[{"cubes":0,"price":0},{"cubes":1,"price":-250}])", "\"cubes\"", "price: expected 0 or more"},
        {"UpgradeCubes", R"("cubes":[{"cubes":0,"price":0},{"cubes":1}])", "\"cubes\"", "a row needs \"price\""},
        {"OfflineEarning", R"("levels":[{"earning":25,"price":25},{"earning":100,"prize":100}])", "\"levels\"",
         "unknown field \"prize\""},
        {"OfflineEarning", R"("levels":[])", "\"levels\"", "expected at least 2 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const auto found = testsupport::componentProblems(game::registerProgressionComponents, c.component, c.table);
        // The first problem found is printed on failure, which tells a wrong message from a table
        // that was accepted.
        EXPECT_TRUE(anyMentions(found, c.field, c.message)) << (found.empty() ? "no error" : found.front());
        EXPECT_TRUE(anyMentions(found, "\"Canvas\"", c.field));
    }
}

}  // namespace
