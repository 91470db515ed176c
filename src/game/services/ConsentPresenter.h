// ConsentPresenter: the consent banner and the privacy settings screen on screen. Choices and
// closes come back through the handlers, from any later frame or from inside the open call.
#pragma once

#include <functional>

namespace game {

class ConsentPresenter {
public:
    using Choice = std::function<void(bool analyticsAllowed)>;
    using Closed = std::function<void()>;

    virtual ~ConsentPresenter() = default;
    // False when it cannot be shown. `onChoice` runs when the player answers; the banner then
    // closes.
    virtual bool openBanner(Choice onChoice) = 0;
    // False when it cannot be shown. `onChoice` for each change, `onClosed` once at the end.
    virtual bool openSettings(bool analyticsAllowed, Choice onChoice, Closed onClosed) = 0;
    virtual void update() {}
};

// Windowless runs: nobody answers the banner, and the settings screen closes unchanged at once.
class HeadlessConsentPresenter final : public ConsentPresenter {
public:
    bool openBanner(Choice) override { return true; }
    bool openSettings(bool, Choice, Closed onClosed) override {
        if (onClosed) onClosed();
        return true;
    }
};

}  // namespace game
