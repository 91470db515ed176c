/*
 * Runs the offer of one skin from a panel: awake binds the two buttons, lists the locked skins and
 * draws one of them. The picture array, the id vector and randomSkinId share one slot numbering,
 * so the skin on offer is found by its slot and does not depend on a picture having loaded.
 * Accepting plays a rewarded video, whose callback saves the unlock and the selection before the
 * panel closes; declining closes it without saving.
 */
#include "game/shop/KeepItOrLose.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/Skins.h"
#include "game/hud/UIController.h"
#include "game/services/Brimvale.h"

namespace game {

namespace {

// The skin index is appended as it is: skin 4 is looked up as "Graphics/CubeImages/cube4".
const std::string kSkinPicturePrefix = "Graphics/CubeImages/cube";

// Gives null both for a panel with too few children and for a child without a Button, so awake
// leaves that binding out.
eng::Button* buttonOnChild(const eng::SceneObject& panel, std::size_t index) {
    const eng::Transform* child = panel.transform().childCount() > index ? panel.transform().child(index) : nullptr;
    return child ? child->object().getComponent<eng::Button>() : nullptr;
}

}  // namespace

void KeepItOrLose::declareFields(eng::FieldTable<KeepItOrLose>& f) {
    f.add("targetpos", &KeepItOrLose::targetpos).required();
    f.add("AudioSource", &KeepItOrLose::AudioSource).required();
    f.add("AUDButtonClick", &KeepItOrLose::AUDButtonClick).required();
    f.add("_UIController", &KeepItOrLose::_UIController).required();
}

void KeepItOrLose::awake() {
    keepIt = buttonOnChild(object(), 1);
    loseIt = buttonOnChild(object(), 2);
    if (keepIt) keepIt->onClick.add([this] { KeepItButtonClick(); });
    if (loseIt) loseIt->onClick.add([this] { LoseItOnClick(); });
    // The list has to come first: until it is built notUnlockedSkinCount is -1, which ShowSkin
    // takes as nothing left to offer.
    CalculateCountOfNotUnlockedNails();
    ShowSkin();
}

void KeepItOrLose::CalculateCountOfNotUnlockedNails() {
    // Holds the last used slot and not a count: -1 for none, 2 for three locked skins.
    notUnlockedSkinCount = -1;
    notUnlockedSkins = {};
    notUnlockedSkinIds.clear();
    const eng::Store* store = engine().find<eng::Store>();
    auto* assets = engine().find<eng::Assets>();
    if (store)
        for (int skin : lockedSkins(*store)) {
            engine().log().write(std::to_string(skin));
            ++notUnlockedSkinCount;
            // With skins 2 and 5 listed, slot 0 belongs to skin 2 and slot 1 to skin 5. A picture
            // that is not found leaves null here while the id is still added, which keeps both
            // containers aligned.
            notUnlockedSkins[static_cast<std::size_t>(notUnlockedSkinCount)] =
                assets ? assets->find<eng::Texture>(kSkinPicturePrefix + std::to_string(skin)) : nullptr;
            notUnlockedSkinIds.push_back(skin);
        }
    countOfnotUnlocked = 0;
    for (const auto& picture : notUnlockedSkins) countOfnotUnlocked += picture ? 1 : 0;
}

void KeepItOrLose::ShowSkin() {
    if (notUnlockedSkinCount < 0) {
        // Nothing left to offer: straight on to the success panel.
        handBack();
        return;
    }
    ChangeTheSprite(GetRandomSkin());
}

// Drawn over every locked skin, with a picture or without, so the index always names one.
int KeepItOrLose::GetRandomSkin() {
    const int index = engine().random().range(0, notUnlockedSkinCount + 1);
    engine().log().write(std::to_string(index));
    return index;
}

void KeepItOrLose::ChangeTheSprite(int index) {
    // Stored even without a target image, because the video callback finds the skin through this
    // slot.
    randomSkinId = index;
    if (targetpos) targetpos->sprite = notUnlockedSkins[static_cast<std::size_t>(randomSkinId)];
}

int KeepItOrLose::offeredSkin() const {
    // randomSkinId starts at 0, so for an empty list it is the size check that gives -1.
    if (randomSkinId < 0 || static_cast<std::size_t>(randomSkinId) >= notUnlockedSkinIds.size()) return -1;
    return notUnlockedSkinIds[static_cast<std::size_t>(randomSkinId)];
}

void KeepItOrLose::KeepItButtonClick() {
    ButtonClickAudio();
    // The reference is tested when the video reports back, so a result that arrives after the
    // component has gone is dropped.
    eng::Ref<KeepItOrLose> self(this);
    Brimvale::ShowRewardedVideo(engine(), [self](bool isComplete) {
        if (self) self->KeepItCompleteCallback(isComplete);
    });
}

void KeepItOrLose::KeepItCompleteCallback(bool isComplete) {
    // A video closed early leaves the offer open, both buttons working.
    const int skin = offeredSkin();
    // handedBack covers a decline made while a video result was pending: the closed offer then
    // grants nothing.
    if (!isComplete || handedBack || skin < 0) return;
    if (eng::Store* store = engine().find<eng::Store>())
        store->transaction([skin](eng::Store::Batch& kept) {
            kept.setInt(SaveKeys::isUnlockedNail(skin), 1);
            // With skin 3 selected and skin 7 won, LastSelectedSkin becomes 3 and SelectedSkin 7;
            // the shop uses the pair to move its highlight.
            kept.setInt(SaveKeys::LastSelectedSkin, selectedSkin(kept.store()));
            kept.setInt(SaveKeys::SelectedSkin, skin);
        });
    handBack();
}

void KeepItOrLose::LoseItOnClick() {
    ButtonClickAudio();
    handBack();
}

void KeepItOrLose::handBack() {
    if (handedBack) return;
    // Set before the calls below, so a second click or a nested call cannot open the success panel
    // twice.
    handedBack = true;
    object().setActive(false);
    if (_UIController) _UIController->SetActivePanelSuccess();
}

void KeepItOrLose::ButtonClickAudio() {
    const eng::Store* store = engine().find<eng::Store>();
    // Without a store or a saved entry the setting counts as 1, so clicks sound by default.
    if ((store ? store->getInt(SaveKeys::Audio, 1) : 1) != 1 || !AudioSource) return;
    AudioSource->clip = AUDButtonClick;
    AudioSource->play();
}

}  // namespace game
