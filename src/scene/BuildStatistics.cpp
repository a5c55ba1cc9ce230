// The statistics panel, opened from the settings screen's "Statistics" row.
#include "platform/ui/ScreenCover.h"
#include "platform/ui/Widget.h"
#include "presentation/GameStats.h"
#include "scene/SceneBuilder.h"
#include "scene/SceneParts.h"

namespace zumlo {

namespace {
// Values are looked up by this name, which is the stem of the JSON file they were loaded from:
// statistics.json.
constexpr const char* kSection = "statistics";
constexpr int kDepth = 130;  // in front of the settings screen
}  // namespace

// Builds the card from the top down and hands each label and sprite to GameStats through its
// lists. GameStats sits on a holder outside the panel, so switching the panel off leaves the
// component's own object active.
void BuildStatistics(SceneContext& ctx) {
    Scene& s = ctx.scene;
    const SceneValues& v = ctx.values;
    GameObject* holder = AddObject(s, ctx.uiRoot, "GameStats", {0, 0, 0});
    auto* stats = holder->AddComponent<GameStats>();

    GameObject* panel = AddObject(s, ctx.screens, "StatisticsPanel", {0, 0, -30});
    panel->AddComponent<ScreenCover>();
    AddCover(s, panel, "StatisticsShade", Color::From(v.Colour(kSection, "shadeColour", {0, 0, 0, 150})), kDepth);
    GameObject* cardObj = AddObject(s, panel, "Card", {0, 20, -1});
    const float w = v.Float(kSection, "cardWidth", 440, 200, 540), h = v.Float(kSection, "cardHeight", 720, 300, 900);
    stats->_card =
        AddSprite(cardObj, "panel", w, h, Color::From(v.Colour(kSection, "cardColour", {52, 56, 68, 255})), kDepth + 1);
    AddLabel(AddObject(s, cardObj, "Title", {0, h / 2 - 56, 0}), "Statistics", 44, Color{1, 1, 1, 1}, kDepth + 2);
    // The title goes in first, so _captions holds the title, then the row captions, then the day
    // dates.
    stats->_captions.push_back(cardObj->FindChild("Title")->GetComponent<Label>());

    // The order matters: caption i and _values[i] belong to the same row. One more caption adds a
    // row and pushes the day tiles down by one step.
    const char* captions[] = {"Games played",  "Best score",   "Average of last 20", "Lines cleared",
                              "Longest chain", "Tiles placed", "Daily streak",       "Longest streak"};
    // On the default card 720 high, the first row lies at 360 - 130 = 230 and the eighth at 230 -
    // 7 * 66 = -232.
    const float top = h / 2 - 130, step = 66;
    const int rows = static_cast<int>(std::size(captions));
    for (int i = 0; i < rows; ++i) {
        const float y = top - step * static_cast<float>(i);
        Label* caption = AddLabel(AddObject(s, cardObj, std::string("Caption") + std::to_string(i), {-40, y, 0}),
                                  captions[i], 28, Color{1, 1, 1, 1}, kDepth + 2, false);
        caption->width = 300;
        caption->align = TextAlign::Left;
        stats->_captions.push_back(caption);
        Label* value = AddLabel(AddObject(s, cardObj, std::string("Value") + std::to_string(i), {150, y, 0}), "0", 34,
                                Color{1, 1, 1, 1}, kDepth + 2);
        value->width = 110;
        value->align = TextAlign::Right;
        stats->_values.push_back(value);
    }

    // The last seven days under the figures, oldest first: lit where a daily was finished.
    const float daysY = top - step * static_cast<float>(rows) + 6;
    // The 3 centres seven tiles: x runs from -156 through 0 to 156. Tiles 44 wide at a step of 52
    // leave gaps of 8.
    for (int i = 0; i < GameStats::kDailyDays; ++i) {
        GameObject* day = AddObject(s, cardObj, std::string("Day") + std::to_string(i),
                                    {52.0f * (static_cast<float>(i) - 3.0f), daysY, 0});
        stats->_days.push_back(AddSprite(day, "tile", 44, 44, Color{1, 1, 1, 0.18f}, kDepth + 2));
        Label* date = AddLabel(AddObject(s, day, "Date", {0, 0, 0}), "1", 22, Color{1, 1, 1, 1}, kDepth + 3);
        date->width = 44;
        stats->_dayLabels.push_back(date);
        // The date is listed twice: _dayLabels gives access by day, _captions puts it with the
        // other caption texts.
        stats->_captions.push_back(date);
    }

    GameObject* close = AddObject(s, cardObj, "StatisticsClose", {w / 2 - 40, h / 2 - 40, -5});
    const Color closeColour = Color::From(v.Colour(kSection, "closeColour", {90, 94, 110, 255}));
    AddSprite(close, "round", 68, 68, closeColour, kDepth + 3);
    AddSprite(AddObject(s, close, "Icon", {0, 0, 0}), "close", 36, 36, Color{1, 1, 1, 1}, kDepth + 4);
    // The sprite must be on the object before this call, which sets its resting colour. The touch
    // area of 88 reaches 10 units past the 68 wide disc on each side.
    MakeTappable(close, 88, 88, closeColour,
                 Color::From(v.Colour(kSection, "closePressedColour", {120, 124, 140, 255})),
                 [stats] { stats->ShowPanel(false); });

    stats->_panel = panel;
    // Starts hidden; the close button hides it again through ShowPanel(false).
    panel->SetActive(false);
}

}  // namespace zumlo
