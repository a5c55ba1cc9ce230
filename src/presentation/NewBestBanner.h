#pragma once
#include "presentation/TimedShow.h"

namespace zumlo {

class Label;

// "New best!" over the main menu while its celebration plays.
class NewBestBanner : public SharedBehaviour<NewBestBanner, ClaimAt::Awake, TimedShow> {
public:
    static inline NewBestBanner* _instance = nullptr;

    Label* _label = nullptr;  // on a child object, hidden until a celebration

    NewBestBanner();

protected:
    GameObject* shownObject() const override;
};

}  // namespace zumlo
