/*
 * Builds the playing field in two passes. BuildBoard creates the game flow object, the cell and
 * sum templates, the managers that use them and the score display; LinkBoard then hands the
 * display's backings and texts to the theme handler. Sizes and colours come from the "board"
 * section of ctx.values, with the defaults written at each call. LinkBoard finds its objects by
 * name, so it must run after BuildBoard and after the themes object has been registered, and a
 * renamed object must be renamed in both functions.
 */
#include "scene/SceneBuilder.h"
#include "scene/SceneParts.h"

#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "game/HUD_Manager.h"
#include "game/SumElement.h"
#include "game/SumManager.h"
#include "model/Board.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/Color_Handler.h"

namespace zumlo {

namespace {
constexpr const char* kSection = "board";

// A label whose object pulses with a scale tween that waits, disabled, until it is restarted.
Label* PulsingLabel(SceneContext& ctx, GameObject* go, const std::string& prefix, int fontSize, Color32 colour,
                    float pulseScale) {
    Label* label =
        SceneParts(ctx.scene, 0)
            .LabelOn(go, "0", ctx.values.Int(kSection, prefix + "FontSize", fontSize, 8, 200), Color::From(colour), 40);
    // The tween sits on the label's own object, so a caller can fetch it from there, as the score
    // display does below.
    auto* pulse = go->AddComponent<TweenScale>();
    pulse->from = Vec3{1, 1, 1};
    // One number scales both x and y, so the text keeps its proportions: with 1.3 the tween runs
    // from {1, 1, 1} to {1.3, 1.3, 1}.
    const float to = ctx.values.Float(kSection, prefix + "PulseScale", pulseScale, 0.5f, 3.0f);
    pulse->to = Vec3{to, to, 1};
    pulse->duration = ctx.values.Float(kSection, prefix + "PulseDuration", 0.2f, 0.01f, 5.0f);
    pulse->curve = ctx.values.CurveNamed(kSection, prefix + "PulseCurve", Curves::Bump);
    // Left enabled, the pulse would play once as soon as the object appears.
    pulse->setEnabled(false);
    return label;
}
}  // namespace

// The context must already hold the UI root, the templates parent, the board and the display
// object, since they are used here without a null check.
void BuildBoard(SceneContext& ctx) {
    Scene& s = ctx.scene;
    const SceneParts p{s, 0};
    // The pieces and the play aids read this same key with their own default of 64, so a new
    // default has to be changed there too or tiles and cells no longer line up.
    const float cellWidth = ctx.values.Float(kSection, "cellWidth", 64, 16, 200);

    // The game flow.
    GameObject* flow = s.CreateObject("GameManager");
    auto* gm = flow->AddComponent<GameManager>();
    gm->cellWidth = cellWidth;
    gm->_gridLength = model::kBoardSize;
    gm->UIroot = ctx.uiRoot;
    ctx.named["GameManager"] = flow;

    // The cell template: sprite, collider tagged for the drop ray, GridElement.
    GameObject* cell = s.CreateTemplate("GridElement", ctx.templates);
    cell->tag = "Grid_Element";
    // The sprite is 4 units smaller than the cell by default, so a width of 64 gives a 60 unit
    // sprite and a 4 unit gap between neighbours.
    const float cellSize = ctx.values.Float(kSection, "cellSize", cellWidth - 4, 8, 200);
    p.SpriteOn(cell, "cell", cellSize, cellSize,
               Color::From(ctx.values.Colour(kSection, "cellColour", {52, 56, 68, 255})), 0);
    auto* cellCollider = cell->AddComponent<BoxCollider>();
    // The collider takes the full cell width, not the sprite's size, so that adjoining cells leave
    // no gap where the drop ray would hit nothing.
    cellCollider->size = {cellWidth, cellWidth, 10};
    cell->AddComponent<GridElement>();

    // The board: cells and sums share its origin, which is the game layer's origin.
    GameObject* board = ctx.board;
    board->transform.localPosition = {0, 0, 0};
    auto* grid = board->AddComponent<GridManager>();
    grid->_GridElementTemplate = cell;
    auto* sums = board->AddComponent<SumManager>();

    // The sum indicator template: SumElement with a pulsing label on a child.
    GameObject* sum = s.CreateTemplate("SumElement", ctx.templates);
    GameObject* sumLabelObj = p.Object(sum, "Label", {0, 0, 0});
    const Color32 normal = ctx.values.Colour(kSection, "sumNormalColour", {138, 144, 160, 255});
    const Color32 red = ctx.values.Colour(kSection, "sumRedColour", {214, 69, 69, 255});
    // The label starts in the same normal colour that the SumElement is given below, so the first
    // drawing and later recolouring agree.
    Label* sumLabel = PulsingLabel(ctx, sumLabelObj, "sum", 26, normal, 1.3f);
    sumLabel->depth = 5;
    auto* sumElement = sum->AddComponent<SumElement>();
    sumElement->_numberLable = sumLabel;
    sumElement->_normalColor = normal;
    sumElement->_redColor = red;
    sums->_sumElementTemplate = sum;

    // The score display.
    GameObject* hud = ctx.hud;
    // The score and its pulse share one object, which is why the tween can be taken from scoreObj
    // further down.
    GameObject* scoreObj = p.Object(hud, "Score", {0, 340, 0});
    Label* scoreLabel = PulsingLabel(ctx, scoreObj, "score", 64,
                                     ctx.values.Colour(kSection, "scoreColour", {255, 255, 255, 255}), 1.2f);

    GameObject* bestObj = p.Object(hud, "BestScore", {-150, 394, 0});
    // Backings in the board colour under the best score and the pause icon; the themes recolour them.
    const Color32 pill = ctx.values.Colour(kSection, "hudPillColour", {43, 49, 73, 255});
    // Room for the cup and five digits, which start right of the cup and grow to the right.
    p.SpriteObject(bestObj, "BestPill", "bar", {0, 0, 0}, 184, 56, Color::From(pill), 39);
    p.SpriteObject(bestObj, "Cup", "cup", {-60, 0, 0}, 36, 36,
                   Color::From(ctx.values.Colour(kSection, "cupColour", {255, 200, 60, 255})), 40);
    // Left edge and width of the digits' box, relative to the best score object. The label is
    // placed by its centre, -36 + 124 / 2 = 26, so the box runs from -36 to 88. That starts right
    // of the cup, which ends at -60 + 18 = -42, and stays inside the pill, which ends at 92.
    constexpr float kBestLeft = -36, kBestBox = 124;
    Label* bestLabel = p.LabelOn(p.Object(bestObj, "BestScoreLabel", {kBestLeft + kBestBox / 2, 0, 0}), "0",
                                 ctx.values.Int(kSection, "bestFontSize", 34, 8, 200),
                                 Color::From(ctx.values.Colour(kSection, "bestColour", {255, 200, 60, 255})), 40);
    bestLabel->width = kBestBox;
    bestLabel->height = 48;
    // Left alignment keeps the first digit in place beside the cup as the number grows.
    bestLabel->align = TextAlign::Left;

    auto* hudManager = hud->AddComponent<HUD_Manager>();
    hudManager->_scoreLable = scoreLabel;
    hudManager->_bestScoreLable = bestLabel;
    hudManager->_scoreTweenScale = scoreObj->GetComponent<TweenScale>();

    GameObject* pause = p.Object(hud, "Pause", {200, 394, 0});
    p.SpriteObject(pause, "PausePill", "round", {0, 0, 0}, 76, 76, Color::From(pill), 39);
    // The icon is on the pause object itself and its backing on a child; LinkBoard relies on this
    // when it sorts them into ink and backings.
    p.SpriteOn(pause, "pause", 56, 56, Color::From(ctx.values.Colour(kSection, "pauseColour", {255, 255, 255, 255})),
               40);
    auto* pauseCollider = pause->AddComponent<BoxCollider>();
    // The touch area is 88 units, wider than the 76 unit backing, to be easier to hit with a
    // thumb.
    pauseCollider->size = {88, 88, 10};
    auto* pauseButton = pause->AddComponent<Button>();
    pauseButton->pressedShade = 0.8f;
    pauseButton->onClick.push_back([] {
        // The manager is looked up at the click, so the button holds no pointer that could go
        // stale.
        if (HUD_Manager::_instance) HUD_Manager::_instance->PauseBtn();
    });
    ctx.named["Pause"] = pause;
}

// Does nothing when the themes, the display or one of its two groups is absent, leaving the
// handler's lists as they were.
void LinkBoard(SceneContext& ctx) {
    GameObject* themesObj = ctx.Named("Themes");
    auto* themes = themesObj ? themesObj->GetComponent<Color_Handler>() : nullptr;
    if (!themes || !ctx.hud) return;
    GameObject* best = ctx.hud->FindChild("BestScore");
    GameObject* pause = ctx.hud->FindChild("Pause");
    if (!best || !pause) return;
    // Passes a missing object through as null, so the lists below can contain null entries.
    auto sprite = [](GameObject* o) { return o ? o->GetComponent<Sprite>() : nullptr; };
    themes->_hudBackings = {sprite(best->FindChild("BestPill")), sprite(pause->FindChild("PausePill"))};
    GameObject* bestText = best->FindChild("BestScoreLabel");
    themes->_hudInk = {sprite(pause), bestText ? bestText->GetComponent<Label>() : nullptr};
}

}  // namespace zumlo
