// UpgradeTable: what the two upgrades bought before a run (the starting column and the offline
// rate) have in common: a table of levels whose rows carry a price, the saved level kept inside
// it, and the card that offers the next level for gems or for a rewarded video.
//
// Row i's price is what level i costs; row 0 is the starting level and is never charged. With n
// rows the top level that can be bought is n - 2: the card shows "Max" from there, so the last
// row is never offered. A save may still hold the last row's level (n - 1), which counts as it
// stands. Tables come from content and have at least two rows (checkRows).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace eng {
class Button;
class Engine;
class LoadContext;
class RichText;
class Store;
}  // namespace eng

namespace game::upgrade {

// The saved level kept inside 0..rows - 1, so a shortened table or a bad saved value never reads
// past the table nor adds more than its levels.
int clampLevel(int saved, std::size_t rows);
// The level saved under `key` (absent: 0), kept inside the table with clampLevel; a saved value it
// changes is named in the log.
int savedLevel(const eng::Store* store, std::string_view key, std::size_t rows);
// From here the card shows "Max".
bool isMax(int level, std::size_t rows);
// Whether a row follows the level's (only a save at the last row has none): without it there is
// no next price, and the card's buttons stay as the scene placed them.
bool hasNextRow(int level, std::size_t rows);

// A row of a table in content: an object with exactly these integer fields, none negative.
// Throws eng::FieldError naming the field.
void readRow(const nlohmann::json& value, const char* kind,
             std::initializer_list<std::pair<std::string_view, int*>> fields, eng::LoadContext& context);
// A table needs two rows: the start and one level to buy. Throws eng::FieldError.
void checkRows(std::size_t rows);

// The controls of an upgrade card; any may be missing.
struct Card {
    eng::Button* buy = nullptr;    // `UpgradeButton`
    eng::Button* video = nullptr;  // `AdUpgradeButton`
    eng::RichText* price = nullptr;
    eng::RichText* level = nullptr;
};

// Which button the card offers, chosen once per scene.
enum class Offer { Gems, Video, AsPlaced };
// The video when the gems fall short of the next price and a rewarded video can be shown (asked
// twice, as the publisher's loading may just have changed; a no the second time leaves the
// buttons as the scene placed them, as does `atMax`); else the gem button.
Offer chooseOffer(const eng::Engine& engine, int gems, int nextPrice, bool atMax = false);
void showOffer(const Card& card, Offer offer);

// The next level's price, and the level shown to the player counted from 1.
void showNext(const Card& card, int level, int nextPrice);
// The top: "Max", the level, the gem button no longer interactable, the video button hidden.
void showMax(const Card& card, int level);

// One level more, saved under `key` at once; false at the top, where nothing changes.
bool raiseLevel(eng::Store* store, std::string_view key, int& level, std::size_t rows);
// Buys the next level for `price` gems: the component's copy of the gem count and the saved "Gem"
// read now must both cover it (the other upgrade may have spent since the copy was taken). Then
// the level is raised and saved, and the price taken off the saved "Gem". False when nothing
// was bought.
bool buyWithGems(eng::Store* store, std::string_view key, int& level, std::size_t rows, int gemCopy, int price);

}  // namespace game::upgrade
