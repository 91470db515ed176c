// ShopScene: the skin shop. Nine holders "NailObject0".."NailObject8" show the skins (owned ones
// selectable, locked ones behind a question mark); "ButtonUnlock" buys a random locked skin for
// 3000 gems through a draw in which a highlight runs round the locked skins, slowing down, and
// stops on the one won; "ButtonExit" goes back to the level the player came from.
//
// Each holder has, in order: child 0 the back outline (marks the selected skin), child 1 the
// outline (lit by the draw), child 2 the question mark, child 3 the skin's picture, whose name
// carries the skin index as its only digits; a Button, and a ClipPlayer for its unlock animation.
// Child i of "Nails" is the large display of skin i.
//
// Choices of ours:
//   - the winner of a draw is decided and stored together with the charge, so leaving or quitting
//     during the draw loses nothing; the highlight only shows it;
//   - with no skin left to win, "ButtonUnlock" takes no gems and stays non-interactable;
//   - each holder's listener holds its own skin index, whatever the selected control is;
//   - a saved "lastSelectedSkin" that is locked never gets a live button.
//
// Files: ShopScene.cpp (set-up, showing, selecting, leaving), ShopDraw.cpp (buying and the draw).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/foundation/Skins.h"
#include "game/shop/UnlockPriceLook.h"

namespace eng {
class AudioClip;
class AudioSource;
class Button;
class ClipPlayer;
class SceneObject;
class Store;
class Text;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class ShopScene : public eng::Component {
public:
    static constexpr int kSkins = kSkinCount;

    static void declareFields(eng::FieldTable<ShopScene>& f);

    // Editor fields.
    eng::Ref<eng::AudioSource> AudioSource;
    std::shared_ptr<eng::AudioClip> AUDButtonClick;
    std::shared_ptr<eng::AudioClip> AUDPurchase;  // the charge of a draw (optional)
    std::shared_ptr<eng::AudioClip> AUDDrawEnd;   // the draw stopping on the skin won (optional)

    void awake() override;
    void start() override;

    void SetShopScene();
    void SelectSkin(int skin);
    void UnlockRandom();
    void ExitShop();
    // The scene number of the saved level ("levelCurrent", default 1) in the saved lap.
    int GetCurrentScene() const;
    void ButtonClickAudio();

    bool drawRunning() const { return drawRunning_; }

private:
    struct Holder {
        eng::Ref<eng::SceneObject> outline;  // child 1
        eng::Ref<eng::ClipPlayer> unlockAnimation;
    };

    eng::Store* store() const;
    void findHolder(int skin);
    void showOwnership(int skin, bool owned);
    void colourBackOutline(int skin, const glm::vec4& colour);
    void colourOutline(int skin, const glm::vec4& colour);
    void setSelectable(int skin, bool selectable);
    void showCoins();
    // Locked skins, in skin order; fills the locked list with their pictures.
    std::vector<int> buildLockedList();
    void unlockShown(int skin);
    void refreshUnlockButton();
    eng::Sequence OutlineAnimation(std::vector<int> locked, int startSlot, int winnerSlot);

    std::array<eng::Ref<eng::SceneObject>, kSkins> NailsShop;
    std::array<eng::Ref<eng::SceneObject>, kSkins> NailsSelected;
    std::array<eng::Ref<eng::SceneObject>, kSkins> ImageBackOutlines;
    std::array<eng::Ref<eng::SceneObject>, kSkins> ImageQuestionMark;
    std::array<eng::Ref<eng::Button>, kSkins> SelectButtons;
    std::array<eng::Ref<eng::SceneObject>, kSkins - 1> notUnlockedNails;
    int notUnlockedNailsCount = -1;
    int countOfnotUnlocked = 0;
    int ndOpen = 0;
    int OutlineObject = 0;
    eng::Ref<eng::SceneObject> ExitButton;
    eng::Ref<eng::SceneObject> UnlockButton;
    eng::Ref<eng::Text> coinText;
    int totalScene = 0;
    bool TestSound = false;
    bool shorterLevel = false;

    std::array<Holder, kSkins> holders_;
    eng::Ref<eng::Button> unlockButton_;
    UnlockPriceLook unlockLook_;
    bool drawRunning_ = false;
};

}  // namespace game
