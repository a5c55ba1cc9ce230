// The two layers of the board save file, without a scene: the scrambled text and the JSON document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/SaveManager.h"

namespace zumlo {
namespace {

// Builds the expected text for one UTF-16 code unit: its number plus kOffset in decimal, closed by
// "?". For '{', which is 123, that is the decimal of 123 + kOffset and a question mark. Going
// through kOffset keeps the expectations below from repeating the offset.
std::string Code(int unit) { return std::to_string(unit + SaveText::kOffset) + "?"; }

// Every game that fits the board comes back equal from its own file text.
TEST(SavedGameText, ParseGivesBackWhatFormatWrote) {
    // All 36 cells are filled. (r * 6 + c) % 6 is simply c, so each row reads 1 to 6 and every
    // number stays within the 1 to 9 that the reader accepts.
    std::vector<SavedTile> full;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) full.push_back({r, c, 1 + (r * 6 + c) % 6});
    // The braces hold score, tiles and shapes in that order. In the last case shape 1 covers two
    // tiles but carries three numbers; the surplus one must survive the round trip instead of
    // being trimmed.
    const std::vector<std::pair<const char*, SavedGame>> cases = {
        {"empty", {}},
        {"score only", {123456, {}, {}}},
        {"tiles in any order", {25, {{0, 3, 2}, {5, 5, 6}, {1, 0, 5}}, {}}},
        {"a full board", {900, full, {}}},
        {"a whole tray", {40, {{2, 2, 4}}, {{0, {5}}, {9, {1, 2, 3, 3}}, {3, {1, 1, 1}}}}},
        {"more numbers than tiles", {1, {}, {{1, {3, 6, 2}}}}},
    };
    for (const auto& [what, game] : cases) {
        SCOPED_TRACE(what);
        std::string why;
        const auto back = SavedGame::Parse(game.Format(), 6, &why);
        // A fatal check, because the next line dereferences the optional. It ends the whole test,
        // so the cases after a failing one do not run.
        ASSERT_TRUE(back.has_value()) << why;
        EXPECT_EQ(*back, game);
        // The same game through the JSON layer alone, so a failure here as well points at the
        // document and not at the scrambling. An empty optional compares unequal to a game, which
        // makes a separate has_value check unnecessary.
        EXPECT_EQ(SavedGame::FromJson(game.ToJson(), 6), game);
    }
}

// The count goes by UTF-16 units and not by bytes: two bytes can give one number, while four bytes
// give two. Empty input gives empty output, without a lone question mark.
TEST(ScrambledText, EveryCodeUnitBecomesOneNumberAndAQuestionMark) {
    struct Case {
        std::string json;
        std::string expected;
    } cases[] = {
        {"{}", Code('{') + Code('}')},
        {"", ""},
        // Two UTF-8 bytes, one code unit; four UTF-8 bytes, a surrogate pair.
        {"\xC3\xA9", Code(0xE9)},
        {"\xF0\x9F\x98\x80", Code(0xD83D) + Code(0xDE00)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(SaveText::Scramble(c.json), c.expected);
    }
}

// Complements the test above, which fixes the exact output: here only the alphabet, the closing
// mark and the way back count, so the texts can be longer and mix sequences of one to four bytes.
TEST(ScrambledText, ReadsBackWhatWasWritten) {
    const std::vector<std::string> texts = {
        "{}",
        R"({"Score":12,"Grid":[{"x":2,"y":5,"number":7}],"ShapeArray":[{"Shape":1,"ShapeNumbers":{"0":3,"1":6}}]})",
        "caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC",
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t);
        const std::string scrambled = SaveText::Scramble(t);
        // npos means that nothing but digits and question marks was found, so quotes, braces and
        // non-ASCII bytes of the JSON do not reach the file.
        EXPECT_EQ(scrambled.find_first_not_of("0123456789?"), std::string::npos);
        // back() needs a non-empty string. The shortest text here, "{}", already gives two pieces.
        EXPECT_EQ(scrambled.back(), '?');
        EXPECT_EQ(SaveText::Unscramble(scrambled), t);
    }
}

// A piece counts only once its "?" has been read, so an unfinished tail is dropped without an
// error. The same junk in front of a "?" makes the whole text unreadable, as the next test shows
// with "16x?162?".
TEST(ScrambledText, TextAfterTheLastQuestionMarkIsIgnored) {
    EXPECT_EQ(SaveText::Unscramble(SaveText::Scramble("{}") + "123"), "{}");
    EXPECT_EQ(SaveText::Unscramble(SaveText::Scramble("{}") + "junk\n"), "{}");
}

TEST(ScrambledText, DamagedTextReadsAsNothing) {
    // The empty text is the one input that does not make the round trip: Scramble turns "" into
    // "", but reading "" back is an error. An empty save file therefore counts as damaged and not
    // as an empty document.
    const std::vector<std::string> damaged = {
        "",                     // no pieces at all
        "160",                  // no "?"
        "16x?162?",             // a piece that is not a number
        "160??162?",            // an empty piece
        "-160?",                // a sign
        " 160?",                // a space
        "99999999999999?",      // far too long for a code unit
        "{\"Score\":0}",        // plain JSON, never scrambled
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        std::string why;
        EXPECT_FALSE(SaveText::Unscramble(text, &why).has_value());
        // Only the presence of a reason is checked here, so its wording is free to change.
        EXPECT_FALSE(why.empty());
    }
}

// The side of the square board handed to the reader. Coordinates from 0 to 5 are accepted, 6 and
// -1 are refused.
constexpr int kBoard = 6;

TEST(SaveDocument, ReadsTheMembersByName) {
    // Member order inside objects does not matter to the reader; element order does.
    const auto game = SavedGame::FromJson(
        R"({"ShapeArray":[{"ShapeNumbers":{"1":6,"0":3},"Shape":1},{"Shape":0,"ShapeNumbers":{"0":5}}],)"
        R"("Grid":[{"number":7,"y":5,"x":2},{"x":0,"y":0,"number":1}],"Score":42})",
        kBoard);
    // The lines below dereference the optional, so a refused document has to stop the test here.
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(game->Score, 42);
    // Sizes are checked fatally before the elements are indexed, so a short list fails cleanly
    // instead of being read past its end.
    ASSERT_EQ(game->Grid.size(), 2u);
    EXPECT_EQ(game->Grid[0].x, 2);
    EXPECT_EQ(game->Grid[0].y, 5);
    EXPECT_EQ(game->Grid[0].number, 7);  // taken as stored, even above the dealer's 6
    ASSERT_EQ(game->ShapeArray.size(), 2u);
    EXPECT_EQ(game->ShapeArray[0].Shape, 1);
    // The keys decide the place of each number, not the order in the text: "1":6 comes first in
    // the document, yet 3 under "0" leads the list.
    EXPECT_EQ(game->ShapeArray[0].numbers, (std::vector<int>{3, 6}));
    EXPECT_EQ(game->ShapeArray[1].Shape, 0);
    EXPECT_EQ(game->ShapeArray[1].numbers, (std::vector<int>{5}));
}

// Documents on the accepting side of each limit. Together with the refusals in the next test they
// fix where the border lies: a score of 1000000000 is still good, 1000000064 is not.
TEST(SaveDocument, GoodDocumentsThatLookUnusual) {
    struct Case {
        const char* name;
        const char* json;
        int score;
        size_t tiles, shapes;
    } cases[] = {
        {"empty board and tray", R"({"Score":0,"Grid":[],"ShapeArray":[]})", 0, 0, 0},
        {"numbers truncated towards zero", R"({"Score":12.9,"Grid":[{"x":1.7,"y":-0.5,"number":3.99}],"ShapeArray":[]})",
         12, 1, 0},
        {"more numbers than tiles", R"({"Score":1,"Grid":[],"ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":1,"1":2}}]})", 1,
         0, 1},
        {"tile values above the dealer's 6", R"({"Score":5,"Grid":[{"x":0,"y":0,"number":7},{"x":0,"y":1,"number":9}],)"
         R"("ShapeArray":[{"Shape":1,"ShapeNumbers":{"0":9,"1":1}}]})", 5, 2, 1},
        {"the highest score", R"({"Score":1000000000,"Grid":[],"ShapeArray":[]})", 1000000000, 0, 0},
        {"extra members", R"({"Score":3,"Grid":[],"ShapeArray":[],"Version":2})", 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto game = SavedGame::FromJson(c.json, kBoard, &why);
        ASSERT_TRUE(game.has_value()) << why;
        // The table compares the score and the two list sizes; the contents of a tile are checked
        // after the loop.
        EXPECT_EQ(game->Score, c.score);
        EXPECT_EQ(game->Grid.size(), c.tiles);
        EXPECT_EQ(game->ShapeArray.size(), c.shapes);
    }
    // Reads the truncation case again to look at the single values, which the counts in the table
    // cannot show.
    const auto truncated = SavedGame::FromJson(
        R"({"Score":12.9,"Grid":[{"x":1.7,"y":-0.5,"number":3.99}],"ShapeArray":[]})", kBoard);
    ASSERT_TRUE(truncated.has_value());
    EXPECT_EQ(truncated->Grid[0].x, 1);
    // -0.5 becomes 0 and stays on the board. Rounding down would give -1, which is refused as off
    // the board, so the range has to be judged on the truncated value.
    EXPECT_EQ(truncated->Grid[0].y, 0);
    EXPECT_EQ(truncated->Grid[0].number, 3);
}

// Each document breaks one rule, and the reason must name that rule. Two borders are easy to miss:
// 1e40 is reported as out of range, while 2147483520 fits an int and meets the score limit
// instead; and ShapeNumbers with keys "0" and "2" has two entries for two tiles but is refused for
// the missing "1".
TEST(SaveDocument, DamagedDocumentsAreRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;  // a part of the explanation
    } cases[] = {
        {"not json", "not JSON"},
        {"[1,2,3]", "not a JSON object"},
        {R"({"Grid":[],"ShapeArray":[]})", "\"Score\""},
        {R"({"Score":"12","Grid":[],"ShapeArray":[]})", "\"Score\" is not a number"},
        {R"({"Score":true,"Grid":[],"ShapeArray":[]})", "\"Score\" is not a number"},
        {R"({"Score":1e40,"Grid":[],"ShapeArray":[]})", "out of range"},
        // Values no game reaches, which would overflow the score and the line sums once played.
        {R"({"Score":2147483520,"Grid":[],"ShapeArray":[]})", "not between 0 and 1000000000"},
        {R"({"Score":1000000064,"Grid":[],"ShapeArray":[]})", "not between 0 and 1000000000"},
        {R"({"Score":-1,"Grid":[],"ShapeArray":[]})", "not between 0 and 1000000000"},
        {R"({"Score":0,"Grid":[{"x":0,"y":0,"number":2147483520}],"ShapeArray":[]})", "not one of 1 to 9"},
        {R"({"Score":0,"Grid":[{"x":0,"y":0,"number":0}],"ShapeArray":[]})", "not one of 1 to 9"},
        {R"({"Score":0,"Grid":[{"x":0,"y":0,"number":10}],"ShapeArray":[]})", "not one of 1 to 9"},
        {R"({"Score":0,"Grid":[],"ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":-4}}]})", "not one of 1 to 9"},
        {R"({"Score":0,"Grid":[],"ShapeArray":[{"Shape":1,"ShapeNumbers":{"0":1,"1":2147483520}}]})",
         "not one of 1 to 9"},
        {R"({"Score":0,"ShapeArray":[]})", "\"Grid\""},
        {R"({"Score":0,"Grid":{},"ShapeArray":[]})", "\"Grid\" is not an array"},
        {R"({"Score":0,"Grid":[5],"ShapeArray":[]})", "not an object"},
        {R"({"Score":0,"Grid":[{"x":0,"number":1}],"ShapeArray":[]})", "\"y\""},
        {R"({"Score":0,"Grid":[{"x":6,"y":0,"number":1}],"ShapeArray":[]})", "off the board"},
        {R"({"Score":0,"Grid":[{"x":0,"y":-1,"number":1}],"ShapeArray":[]})", "off the board"},
        {R"({"Score":0,"Grid":[{"x":1,"y":1,"number":1},{"x":1,"y":1,"number":2}],"ShapeArray":[]})", "repeats"},
        {R"({"Score":0,"Grid":[]})", "\"ShapeArray\""},
        {R"({"Score":0,"Grid":[],"ShapeArray":[{"ShapeNumbers":{"0":1}}]})", "\"Shape\""},
        {R"({"Score":0,"Grid":[],"ShapeArray":[{"Shape":10,"ShapeNumbers":{"0":1}}]})", "not one of 0 to 9"},
        {R"({"Score":0,"Grid":[],"ShapeArray":[{"Shape":-1,"ShapeNumbers":{"0":1}}]})", "not one of 0 to 9"},
        {R"({"Score":0,"Grid":[],"ShapeArray":[{"Shape":0}]})", "\"ShapeNumbers\""},
        {R"({"Score":0,"Grid":[],"ShapeArray":[{"Shape":0,"ShapeNumbers":[1]}]})", "not an object"},
        {R"({"Score":0,"Grid":[],"ShapeArray":[{"Shape":9,"ShapeNumbers":{"0":1,"1":2,"2":3}}]})", "3 numbers for 4 tiles"},
        {R"({"Score":0,"Grid":[],"ShapeArray":[{"Shape":1,"ShapeNumbers":{"0":1,"2":2}}]})", "\"1\""},
        {R"({"Score":0,"Grid":[],"ShapeArray":[{"Shape":1,"ShapeNumbers":{"0":1,"1":"x"}}]})", "not a number"},
        {R"({"Score":0,"Grid":[],"ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":1}},{"Shape":0,"ShapeNumbers":{"0":1}},)"
         R"({"Shape":0,"ShapeNumbers":{"0":1}},{"Shape":0,"ShapeNumbers":{"0":1}}]})",
         "more than a tray takes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Declared anew for each case, so a reason left by the previous document cannot satisfy
        // the check below.
        std::string why;
        EXPECT_FALSE(SavedGame::FromJson(c.json, kBoard, &why).has_value());
        // A fragment is enough, so the sentence around it may change. The full text is printed
        // when the fragment is not found.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace zumlo
