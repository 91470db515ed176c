/*
 * The answer is stored as the integer 1 or 0 under one key. A missing value, another type or
 * another number reads as unanswered, so analyticsAllowed() needs a stored 1.
 */
#include "game/services/Consent.h"

#include "game/services/ServiceKeys.h"

namespace game {

ConsentState Consent::state() const {
    const auto value = store_.get(keys::kAnalyticsConsent);
    if (!value) return ConsentState::Unanswered;
    const auto* number = std::get_if<std::int32_t>(&*value);
    if (number == nullptr) return ConsentState::Unanswered;
    if (*number == 1) return ConsentState::Granted;
    if (*number == 0) return ConsentState::Refused;
    return ConsentState::Unanswered;
}

void Consent::answer(bool granted) { store_.setInt(keys::kAnalyticsConsent, granted ? 1 : 0); }

}  // namespace game
