// QuitPanel: the level's small "Quit?" panel, opened by the back key while the level is at rest
// (no run going). QUIT leaves the game through the normal quit path, as a second back key does;
// PLAY ON closes the panel. It sits on the panel's object, which starts hidden and covers the
// screen, so a press beside its buttons starts no run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class UIController;

class QuitPanel : public eng::Component {
public:
    eng::Ref<eng::Button> quitButton;
    eng::Ref<eng::Button> playOnButton;
    eng::Ref<UIController> _UIController;

    static void declareFields(eng::FieldTable<QuitPanel>& f);

    // Runs when the panel is first shown.
    void awake() override;

    bool isOpen() const;
    // Whether the back key may open it now: the level is at rest.
    bool canOpen() const;
    void open();
    void close();
    // The normal quit path.
    void quit();

private:
    void clickSound() const;
};

}  // namespace game
