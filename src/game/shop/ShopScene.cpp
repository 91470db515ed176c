/*
 * Sets up the skin shop and handles selecting and leaving; the random draw is only started from
 * here, by the unlock button. awake finds the scene objects by name, binds the buttons and paints
 * the cells. The skin index is the common key of the per-skin arrays, the holder names and the
 * save entries. Ownership and selection are read from the store when needed, and LastSelectedSkin
 * tells which cell gives up the highlight when another takes it.
 */
#include "game/shop/ShopScene.h"

#include <optional>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/NumberInName.h"
#include "game/foundation/Gems.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SceneContent.h"
#include "game/foundation/SetActive.h"
#include "game/foundation/Skins.h"
#include "game/hud/Vibration.h"
#include "game/levelflow/LevelLoop.h"
#include "game/services/Brimvale.h"
#include "game/shop/ShopColours.h"

namespace game {

namespace {

// Child positions under each "NailObject" holder. The scene has to keep this order, or findHolder
// stores the wrong objects; only the picture is also checked by its name.
constexpr std::size_t kBackOutline = 0, kOutline = 1, kQuestionMark = 2, kPicture = 3;

// A missing child ends in an error that names the parent, the field and the position, so callers
// can keep the address without a null test.
eng::SceneObject& childOf(const eng::Component& wanting, eng::SceneObject& parent, std::size_t index,
                          std::string_view field) {
    eng::Transform* child = parent.transform().child(index);
    if (!child)
        throwSceneContentError(wanting, parent.name(), field, "needs a child " + std::to_string(index));
    return child->object();
}

// An empty reference or an object without a UiImage is skipped, so recolouring a cell needs no
// check by the caller.
void colour(const eng::Ref<eng::SceneObject>& object, const glm::vec4& value) {
    if (!object) return;
    if (auto* image = object->getComponent<eng::UiImage>()) image->color = value;
}

}  // namespace

void ShopScene::declareFields(eng::FieldTable<ShopScene>& f) {
    f.add("AudioSource", &ShopScene::AudioSource).required();
    f.add("AUDButtonClick", &ShopScene::AUDButtonClick).required();
    f.add("AUDPurchase", &ShopScene::AUDPurchase);
    f.add("AUDDrawEnd", &ShopScene::AUDDrawEnd);
}

eng::Store* ShopScene::store() const { return engine().find<eng::Store>(); }

void ShopScene::awake() {
    if (AudioSource) AudioSource->clip = AUDButtonClick;
    // Written on each visit and before SetShopScene reads ownership, so skin 0 counts as owned
    // even with a fresh save.
    if (eng::Store* saved = store()) saved->setInt(SaveKeys::isUnlockedNail(0), 1);
    for (int skin = 0; skin < kSkins; ++skin) findHolder(skin);
    ExitButton = &requireObject(*this, "ButtonExit", "ExitButton");
    requireOn<eng::Button>(*this, *ExitButton, "ExitButton", "Button").onClick.add([this] { ExitShop(); });
    UnlockButton = &requireObject(*this, "ButtonUnlock", "UnlockButton");
    unlockButton_ = &requireOn<eng::Button>(*this, *UnlockButton, "UnlockButton", "Button");
    unlockButton_->onClick.add([this] { UnlockRandom(); });
    unlockLook_.find(scene(), *UnlockButton);
    coinText = &requireOn<eng::Text>(*this, requireObject(*this, "TextCoin", "coinText"), "coinText", "text label");
    // Needs the label and unlockLook_, just as SetShopScene needs the cells and unlockButton_, so
    // both calls come after the lookups.
    showCoins();
    totalScene = totalScenes(store());
    SetShopScene();
}

void ShopScene::findHolder(int skin) {
    const std::string name = "NailObject" + std::to_string(skin);
    eng::SceneObject& holder = requireObject(*this, name, "SelectButtons");
    const auto i = static_cast<std::size_t>(skin);
    ImageBackOutlines[i] = &childOf(*this, holder, kBackOutline, "ImageBackOutlines");
    holders_[i].outline = &childOf(*this, holder, kOutline, "notUnlockedNails");
    ImageQuestionMark[i] = &childOf(*this, holder, kQuestionMark, "ImageQuestionMark");
    eng::SceneObject& picture = childOf(*this, holder, kPicture, "NailsShop");
    // An unlock reads the skin back from its picture's name.
    if (numberInName(picture.name()) != skin)
        throwSceneContentError(*this, name, "NailsShop",
                               "child 3 must carry the skin index " + std::to_string(skin) + " as its only digits, got \"" +
                                   picture.name() + "\"");
    NailsShop[i] = &picture;
    holders_[i].unlockAnimation = &requireOn<eng::ClipPlayer>(*this, holder, "unlock animation", "ClipPlayer");
    SelectButtons[i] = &requireOn<eng::Button>(*this, holder, "SelectButtons", "Button");
    // The index is captured by value, so each button keeps its own skin after the loop in awake
    // has moved on.
    SelectButtons[i]->onClick.add([this, skin] { SelectSkin(skin); });
    eng::SceneObject& nails = requireObject(*this, "Nails", "NailsSelected");
    // Here the child position is the skin index itself, so "Nails" needs one child per skin, in
    // index order.
    NailsSelected[i] = &childOf(*this, nails, i, "NailsSelected");
}

void ShopScene::start() {
    // ButtonClickAudio plays nothing while this is false.
    TestSound = true;
    shorterLevel = Brimvale::IsPlayerCohort(engine(), "ShorterLevel");
}

void ShopScene::ButtonClickAudio() {
    if (TestSound && AudioSource) AudioSource->play();
}

void ShopScene::showCoins() {
    const eng::Store* saved = store();
    if (coinText) coinText->setText(std::to_string(savedGems(saved)));
    // Refreshed along with the label, so a purchase, which calls showCoins after paying, also
    // updates the button's look against the price.
    unlockLook_.show(savedGems(saved), kSkinPrice);
}

// ---- Showing and selecting ----

void ShopScene::showOwnership(int skin, bool owned) {
    const auto i = static_cast<std::size_t>(skin);
    // Question mark and picture are opposites, so a cell shows one or the other. Owned cells
    // become selectable here; SetShopScene switches the selected one off again afterwards.
    setActive(ImageQuestionMark[i], !owned);
    setActive(NailsShop[i], owned);
    setSelectable(skin, owned);
}

void ShopScene::setSelectable(int skin, bool selectable) {
    if (auto& button = SelectButtons[static_cast<std::size_t>(skin)]) button->interactable = selectable;
}

void ShopScene::colourBackOutline(int skin, const glm::vec4& value) {
    colour(ImageBackOutlines[static_cast<std::size_t>(skin)], value);
}

void ShopScene::colourOutline(int skin, const glm::vec4& value) { colour(holders_[static_cast<std::size_t>(skin)].outline, value); }

void ShopScene::SetShopScene() {
    eng::Store* saved = store();
    if (!saved) return;
    const int selected = selectedSkin(*saved);
    for (int skin = 0; skin < kSkins; ++skin) {
        showOwnership(skin, isSkinUnlocked(*saved, skin));
        setActive(NailsSelected[static_cast<std::size_t>(skin)], skin == selected);
    }
    // The previous cell is released before the selected one is marked. When both are skin 2, the
    // later lines win and the cell ends purple and not selectable; the reverse order would leave
    // it white and open to a press.
    const int previous = readSkinIndex(*saved, SaveKeys::LastSelectedSkin);
    setSelectable(previous, isSkinUnlocked(*saved, previous));
    colourBackOutline(previous, shopcolours::kWhite);
    saved->setInt(SaveKeys::SelectedSkin, selected);
    // Both entries now name the same skin, so the next SelectSkin finds this one as the cell to
    // release.
    saved->setInt(SaveKeys::LastSelectedSkin, selected);
    setSelectable(selected, false);
    colourBackOutline(selected, shopcolours::kHighlightPurple);
    refreshUnlockButton();
}

void ShopScene::SelectSkin(int skin) {
    ButtonClickAudio();
    eng::Store* saved = store();
    if (!saved) return;
    colourBackOutline(skin, shopcolours::kHighlightPurple);
    saved->setInt(SaveKeys::SelectedSkin, skin);
    setSelectable(skin, false);
    // Still the old choice, because LastSelectedSkin is overwritten further down. Going from skin
    // 2 to skin 5, previous is 2: its cell turns white and can be pressed again, and the entry
    // then becomes 5.
    const int previous = readSkinIndex(*saved, SaveKeys::LastSelectedSkin);
    // The comparison with skin keeps the cell just disabled from being enabled again when the same
    // skin is selected twice.
    setSelectable(previous, previous != skin && isSkinUnlocked(*saved, previous));
    if (previous != skin) colourBackOutline(previous, shopcolours::kWhite);
    saved->setInt(SaveKeys::LastSelectedSkin, skin);
    // Off before on: if previous and skin are the same, the object still ends up shown.
    setActive(NailsSelected[static_cast<std::size_t>(previous)], false);
    setActive(NailsSelected[static_cast<std::size_t>(skin)], true);
    Vibration::VibrateBoth(engine());
}

// ---- Leaving ----

int ShopScene::GetCurrentScene() const {
    const eng::Store* saved = store();
    // Without a store or saved entries the player counts as being on level 1 of lap 0.
    const int lap = saved ? saved->getInt(SaveKeys::Lap, 0) : 0;
    const int level = saved ? saved->getInt(SaveKeys::LevelCurrent, 1) : 1;
    return sceneOfLevel(level, lap, totalScene);
}

void ShopScene::ExitShop() {
    ButtonClickAudio();
    // The scene is worked out from the saved level and lap at the moment of leaving, with the
    // total that awake read.
    loadLevelScene(engine(), shorterLevel, GetCurrentScene(), totalScene);
}

}  // namespace game
