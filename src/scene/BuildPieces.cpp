#include <algorithm>

#include "game/GameManager.h"
#include "model/Shapes.h"
#include "pieces/InputManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileElement.h"
#include "pieces/TileManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "scene/SceneBuilder.h"

namespace zumlo {

namespace {

constexpr const char* kSection = "pieces";

const char* const kShapeNames[kShapeTypeCount] = {
    "Shape_1_1", "Shape_2_1", "Shape_2_2", "Shape_3_1", "Shape_3_2",
    "Shape_3_3", "Shape_3_4", "Shape_3_5", "Shape_3_6", "Shape_4_1",
};

// Pairs come most often: two numbers that stay below ten combine easily towards a line of ten. Corners
// reach into a row and a column at once, singles close the last gap of a line, and the straight threes
// and the square, which need three or four free cells together and spend most of a line's ten, come least.
const std::vector<float> kDefaultShapeWeights = {0.10f, 0.15f, 0.15f, 0.06f, 0.06f, 0.10f, 0.10f, 0.10f, 0.10f, 0.08f};

GameObject* BuildTileTemplate(SceneContext& ctx) {
    const SceneValues& v = ctx.values;
    const float size = v.Float(kSection, "tileSize", 60, 8, 64);
    const Curve curve = v.CurveNamed(kSection, "tileCurve", Curves::EaseOut);

    GameObject* tile = ctx.scene.CreateTemplate("NumberTile", ctx.templates);
    auto* sprite = tile->AddComponent<Sprite>();
    sprite->spriteName = "tile";
    sprite->width = sprite->height = size;
    sprite->depth = TileElement::kDepthSprite;
    sprite->color = Color::From(v.Colour(kSection, "tileColour", {242, 165, 65, 255}));
    auto* scale = tile->AddComponent<TweenScale>();
    scale->curve = curve;
    scale->setEnabled(false);
    auto* pos = tile->AddComponent<TweenPosition>();
    pos->curve = Curves::EaseInOut;
    pos->setEnabled(false);

    GameObject* labelObj = ctx.scene.CreateTemplate("Number", tile);
    auto* label = labelObj->AddComponent<Label>();
    label->fontSize = v.Int(kSection, "tileFontSize", 34, 8, 64);
    label->depth = TileElement::kDepthLabel;
    label->color = Color::From(v.Colour(kSection, "tileTextColour", {255, 255, 255, 255}));
    label->text = "1";

    auto* element = tile->AddComponent<TileElement>();
    element->_numberLable = label;
    element->_animCurve = curve;
    return tile;
}

GameObject* BuildShapeTemplate(SceneContext& ctx, GameObject* tileTemplate, ShapeType type, float pitch) {
    const SceneValues& v = ctx.values;
    GameObject* root = ctx.scene.CreateTemplate(kShapeNames[static_cast<int>(type)], ctx.templates);
    root->tag = "ShapeElement";

    // The tiles sit around the root, so the slot position is the middle of the shape.
    const auto& cells = ShapeCells(type);
    int minR = 0, maxR = 0, minC = 0, maxC = 0;
    for (const auto& c : cells) {
        minR = std::min(minR, c.row), maxR = std::max(maxR, c.row);
        minC = std::min(minC, c.col), maxC = std::max(maxC, c.col);
    }
    const float midX = (minC + maxC) * pitch / 2, midY = (minR + maxR) * pitch / 2;

    auto* scale = root->AddComponent<TweenScale>();
    scale->curve = v.CurveNamed(kSection, "shapeScaleCurve", Curves::EaseOut);
    scale->setEnabled(false);

    // The touch area is a little larger than the tiles, within the slot's width at tray scale.
    const float margin = v.Float(kSection, "shapeColliderMargin", 40, 0, 200);
    const float lo = v.Float(kSection, "shapeColliderMin", 160, 0, 400);
    const float hi = v.Float(kSection, "shapeColliderMax", 232, lo, 400);
    auto* box = root->AddComponent<BoxCollider>();
    box->size = Vec3{std::clamp((maxC - minC + 1) * pitch + margin, lo, hi),
                     std::clamp((maxR - minR + 1) * pitch + margin, lo, hi), 10};

    auto* shape = root->AddComponent<ShapeElement>();
    shape->_shapeType = type;
    for (size_t i = 0; i < cells.size(); ++i) {
        GameObject* tile = ctx.scene.Instantiate(tileTemplate, root);
        tile->name = "Tile" + std::to_string(i);
        tile->transform.localPosition = Vec3{cells[i].col * pitch - midX, cells[i].row * pitch - midY, 0};
        shape->_childs.emplace_back(tile->GetComponent<TileElement>());
    }
    return root;
}

}  // namespace

void BuildPieces(SceneContext& ctx) {
    const float pitch = ctx.values.Float("board", "cellWidth", 64, 8, 200);
    GameObject* tileTemplate = BuildTileTemplate(ctx);

    auto* dealer = ctx.tray->AddComponent<TileManager>();
    dealer->_TileElementTemplate = tileTemplate;
    dealer->_shapeElementTemplates.clear();
    for (int k = 0; k < kShapeTypeCount; ++k)
        dealer->_shapeElementTemplates.push_back(
            BuildShapeTemplate(ctx, tileTemplate, static_cast<ShapeType>(k), pitch));
    // Every kind keeps a positive weight, so the redraw after a large kind always ends.
    dealer->shape_probability =
        ctx.values.Floats(kSection, "shape_probability", kDefaultShapeWeights, kShapeTypeCount, 0.001f, 100.0f);

    GameObject* input = ctx.scene.CreateObject("InputManager", ctx.gameLayer);
    input->AddComponent<InputManager>();

    ctx.named["NumberTileTemplate"] = tileTemplate;
    ctx.named["InputManager"] = input;
}

void LinkPieces(SceneContext& ctx) { (void)ctx; }

}  // namespace zumlo
