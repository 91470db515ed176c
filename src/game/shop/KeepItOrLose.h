// KeepItOrLose: the skin offer at the end of some won runs, before the success panel. On the
// HUD's offer panel: one locked skin, drawn at random and shown in `targetpos`, is the player's
// for a watched rewarded video (`keepIt`, the panel's child 1), or declined (`loseIt`, child 2).
// Either way the HUD's success panel follows, once.
//
// The HUD opens the panel (UIController::KeepItOrLose) in the cohort "KeepItOrlose" after levels
// 3, 8, 13, ... while a skin is locked. The list of locked skins and the drawn one are fixed when
// the panel is first shown; the default skin is never offered, and a panel opened with nothing
// locked hands back to the success panel at once.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/foundation/Skins.h"

namespace eng {
class AudioClip;
class AudioSource;
class Button;
class Texture;
class UiImage;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class UIController;

class KeepItOrLose : public eng::Component {
public:
    // The pictures of the locked skins, packed in ascending skin index; rebuilt when first shown.
    std::array<std::shared_ptr<eng::Texture>, kSkinCount> notUnlockedSkins{};
    eng::Ref<eng::UiImage> targetpos;
    eng::Ref<eng::AudioSource> AudioSource;
    std::shared_ptr<eng::AudioClip> AUDButtonClick;
    eng::Ref<UIController> _UIController;

    static void declareFields(eng::FieldTable<KeepItOrLose>& f);

    // First shown: the buttons bound, the list built, a skin drawn.
    void awake() override;

    void CalculateCountOfNotUnlockedNails();
    void ShowSkin();
    int GetRandomSkin();
    void ChangeTheSprite(int index);
    void KeepItButtonClick();
    void KeepItCompleteCallback(bool isComplete);
    void LoseItOnClick();
    void ButtonClickAudio();

    // The skin on offer, or -1 when none is locked.
    int offeredSkin() const;

private:
    // The success panel, once, whichever way the offer ends.
    void handBack();

    eng::Ref<eng::Button> keepIt;
    eng::Ref<eng::Button> loseIt;
    int notUnlockedSkinCount = -1;
    int countOfnotUnlocked = 0;
    int randomSkinId = 0;
    // The skin index of each entry of notUnlockedSkins: a picture does not carry its name.
    std::vector<int> notUnlockedSkinIds;
    bool handedBack = false;
};

}  // namespace game
