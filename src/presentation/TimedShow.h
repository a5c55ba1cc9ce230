#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

class GameObject;

// An object shown for a while: it pops in, stays up until the end of the latest showing (a second showing within
// the first one's time keeps it up), then hides.
class TimedShow : public Component {
public:
    float _duration = 1.0f;

    const InvokeMap* invokables() const override;

    void Show();
    void Hide();
    // Hides it at once, however many showings are running.
    void Dismiss();
    bool shown() const;

protected:
    // What is shown; null while there is nothing to show.
    virtual GameObject* shownObject() const = 0;
    Vec3 popFrom_{0.6f, 0.6f, 1};
    float popSeconds_ = 0.15f;

private:
    int shows_ = 0;
};

}  // namespace zumlo
