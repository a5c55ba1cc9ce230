#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

class Label;
class Sprite;

// Every clear is felt: a text with the points rises from the pivot and a flash runs along each cleared
// line. Drawn over the board with no collider, so it never takes a touch.
class ClearPopups : public SharedBehaviour<ClearPopups> {
public:
    static inline ClearPopups* _instance = nullptr;

    std::vector<Label*> _texts;     // filled by the scene; reused in turn
    std::vector<Sprite*> _pills;    // a dark backing under each text, on its child, so it reads over light tiles
    std::vector<Sprite*> _flashes;  // one band per cleared line
    float _textDuration = 0.8f;
    float _textRise = 70.0f;
    float _flashDuration = 0.35f;
    float _flashAlpha = 0.6f;
    float _textLift = 40.0f;    // starts this far above the pivot, clear of its fading tile
    float _boardHalf = 192.0f;  // texts stay within the board's width

    void Update() override;

    // One clear event: row `x` if `row`, column `y` if `column`, at the event's multiplier.
    void ShowClear(bool row, bool column, int x, int y, int multiplier);
    static std::string TextFor(int lines, int multiplier);
    // Texts on screen now, oldest first.
    std::vector<std::string> Shown() const;

private:
    struct Running {
        float started = -1;
        Vec3 origin{};
        int order = 0;
    };
    std::vector<Running> textRuns_, flashRuns_;
    size_t nextText_ = 0, nextFlash_ = 0;
    int order_ = 0;
};

}  // namespace zumlo
