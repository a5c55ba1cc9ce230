// The designer's values live once: the files under resources/scene hold what the game shows, and every
// default built into the code is the same value, so a missing or damaged file changes nothing a player sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/DataFolder.h"
#include "platform/storage/Files.h"
#include "support/GameSupport.h"

namespace zumlo {
namespace {

TEST(DesignerValues, EveryShippedValueIsReadAndEqualsItsBuiltInDefault) {
    auto runner = support::Boot();
    const auto& reads = runner->ctx().values.reads();
    ASSERT_FALSE(reads.empty());
    std::set<std::string> read;
    for (const auto& r : reads) {
        const std::string where = r.section + "." + r.key;
        read.insert(where);
        EXPECT_TRUE(r.found) << where << " is read but missing from resources/scene/" << r.section << ".json: \""
                             << r.key << "\": " << r.builtIn.dump();
        EXPECT_TRUE(r.sameAsDefault) << where << ": the shipped value and the built-in default differ";
    }
    const std::filesystem::path dir = std::filesystem::path(DefaultResourcesDir()) / "scene";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        const auto doc = nlohmann::json::parse(*Files::ReadAll(entry.path().string()));
        for (const auto& [key, value] : doc.items()) {
            const std::string where = entry.path().stem().string() + "." + key;
            EXPECT_TRUE(read.count(where)) << where << " is shipped but no code reads it";
        }
    }
}

}  // namespace
}  // namespace zumlo
