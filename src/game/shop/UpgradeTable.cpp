/*
 * Holds the rules for moving along a table of priced levels and shows the outcome on a card. The
 * functions keep no state of their own: the caller owns the level, which savedLevel brings inside
 * the table and raiseLevel or buyWithGems then moves up by one. Both refuse once isMax holds, so
 * buying stops one row before the end of the table. A control missing from the card is skipped.
 */
#include "game/shop/UpgradeTable.h"

#include <algorithm>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/foundation/Gems.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SetActive.h"
#include "game/services/Brimvale.h"

namespace game::upgrade {

namespace {

void setText(eng::RichText* label, std::string text) {
    if (label) label->setText(std::move(text));
}

}  // namespace

int clampLevel(int saved, std::size_t rows) {
    // An empty table gives 0, since rows - 1 would wrap round in unsigned arithmetic.
    const int top = rows >= 1 ? static_cast<int>(rows) - 1 : 0;
    return std::clamp(saved, 0, top);
}

// A sum, as rows - 2 would wrap for fewer than two rows. With 5 rows, level 2 gives 4 and can
// still go up; level 3 gives 5 and is the top.
bool isMax(int level, std::size_t rows) { return static_cast<std::size_t>(level) + 2 >= rows; }

bool hasNextRow(int level, std::size_t rows) { return static_cast<std::size_t>(level) + 1 < rows; }

void readRow(const nlohmann::json& value, const char* kind,
             std::initializer_list<std::pair<std::string_view, int*>> fields, eng::LoadContext& context) {
    if (!value.is_object()) eng::throwExpected(kind, value);
    // Unknown keys are looked for first, so a misspelt "price" is reported under the name it was
    // given, not as a missing field.
    for (const auto& item : value.items()) {
        bool known = false;
        for (const auto& field : fields) known = known || item.key() == field.first;
        if (!known) throw eng::FieldError("unknown field \"" + item.key() + "\" of a row");
    }
    for (const auto& [name, out] : fields) {
        const auto found = value.find(std::string(name));
        if (found == value.end()) throw eng::FieldError("a row needs \"" + std::string(name) + "\"");
        try {
            eng::FieldCodec<int>::read(*found, *out, context);
        } catch (const eng::FieldError& e) {
            throw eng::FieldError(std::string(name) + ": " + e.what());
        }
        // A negative price would add gems when bought, as buyWithGems subtracts it.
        if (*out < 0) throw eng::FieldError(std::string(name) + ": expected 0 or more, got " + std::to_string(*out));
    }
}

void checkRows(std::size_t rows) {
    if (rows < 2)
        throw eng::FieldError("expected at least 2 rows (the start and one level to buy), got " + std::to_string(rows));
}

Offer chooseOffer(const eng::Engine& engine, int gems, int nextPrice, bool atMax) {
    if (gems >= nextPrice || !Brimvale::IsRewardedVideoAvailable(engine)) return Offer::Gems;
    if (atMax) return Offer::AsPlaced;
    return Brimvale::IsRewardedVideoAvailable(engine) ? Offer::Video : Offer::AsPlaced;
}

void showOffer(const Card& card, Offer offer) {
    if (offer == Offer::AsPlaced) return;
    const bool video = offer == Offer::Video;
    setActive(card.video, video);
    setActive(card.buy, !video);
    if (video) setActive(card.price, false);
}

void showNext(const Card& card, int level, int nextPrice) {
    setText(card.price, std::to_string(nextPrice));
    setText(card.level, std::to_string(level + 1));
}

void showMax(const Card& card, int level) {
    // showOffer hides the price when it offers the video, so it is turned on again to show "Max".
    setActive(card.price, true);
    setText(card.price, "Max");
    setText(card.level, std::to_string(level + 1));
    if (card.buy) card.buy->interactable = false;
    setActive(card.video, false);
}

bool raiseLevel(eng::Store* store, std::string_view key, int& level, std::size_t rows) {
    if (isMax(level, rows)) return false;
    ++level;
    if (store) store->setInt(key, level);
    return true;
}

// With 1000 gems, level 1 and a price of 300, the save ends up with level 2 and 700 gems.
bool buyWithGems(eng::Store* store, std::string_view key, int& level, std::size_t rows, int gemCopy, int price) {
    if (isMax(level, rows) || gemCopy < price || savedGems(store) < price) return false;
    ++level;
    // The level and its price in one commit: a crash between them would give a free level.
    if (store)
        store->transaction([&](eng::Store::Batch& purchase) {
            purchase.setInt(key, level);
            addSavedGems(purchase, -static_cast<std::int64_t>(price));
        });
    return true;
}

int savedLevel(const eng::Store* store, std::string_view key, std::size_t rows) {
    const int saved = store ? store->getInt(key, 0) : 0;
    const int level = clampLevel(saved, rows);
    // Without a store saved is 0, which clamping leaves alone, so store is not null inside this
    // branch. With 5 rows a saved 9 becomes 4.
    if (level != saved)
        store->reportCorrection(key, std::to_string(saved), std::to_string(level),
                                saved < level ? "below the first level" : "past the table's top level");
    return level;
}

}  // namespace game::upgrade
