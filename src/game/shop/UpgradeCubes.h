// UpgradeCubes: the starting-column upgrade, bought before a run. Each bought level puts one more
// cube under the character at the start of every run; a level costs the gems of its row, or a
// rewarded video when the gems fall short. Its controls sit on the HUD's `CubeUpgaradeButton`
// card, which the start tap hides, so the upgrade is bought before the run.
//
// The saved level ("UpgradeCubeLevel") is kept inside the table (UpgradeTable.h): a bad saved
// value neither reads past it nor stacks more cubes than the table has levels.
#pragma once

#include <string_view>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shop/UpgradeTable.h"

namespace eng {
class Button;
class RichText;
class Store;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class Player;
class UIController;

class UpgradeCubes : public eng::Component {
public:
    static constexpr std::string_view UpgradeCubeLevel = "UpgradeCubeLevel";

    // A level of the table. Every level adds exactly one cube: `cubes` is not read.
    struct Cubes {
        int cubes = 0;
        int price = 0;
    };

    std::vector<Cubes> cubes;
    eng::Ref<eng::Button> UpgradeButton;
    eng::Ref<eng::Button> AdUpgradeButton;
    eng::Ref<eng::RichText> priceText;
    eng::Ref<eng::RichText> levelText;
    eng::Ref<UIController> _UIController;

    static void declareFields(eng::FieldTable<UpgradeCubes>& f);

    void awake() override;
    // The bought levels' cubes go under the character.
    void start() override;

    void UpgradeButtonOnClick();
    void AdUpgradeOnClick();
    void UpgradeCubeShowComp(bool isComp);
    void setUpgradeContents();
    // One more cube on the column; `a` is not used. For the scene to bind.
    void AddCube(int a);

    int level() const { return currentLevel; }

private:
    eng::Store* store() const;
    upgrade::Card card() const;
    int nextPrice() const;

    int currentLevel = 0;
    int currentGem = 0;
    eng::Ref<Player> _Playersc;
};

}  // namespace game

namespace eng {

// A row in content: {"cubes": N, "price": GEMS}.
template <>
struct FieldCodec<game::UpgradeCubes::Cubes> {
    static constexpr const char* kind = "object with integers \"cubes\" and \"price\"";
    static void read(const nlohmann::json& value, game::UpgradeCubes::Cubes& out, LoadContext& context);
};

}  // namespace eng
