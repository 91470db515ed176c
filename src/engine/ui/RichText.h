// RichText: a label whose text carries markup: <color=#RRGGBB> or <color=#RRGGBBAA>, <b>,
// <size=N> (canvas units) or <size=N%>, each closed by its </tag>. A tag it does not know, or one
// that is malformed, shows as written.
#pragma once

#include "engine/ui/Text.h"

namespace eng {

class RichText : public Text {
public:
    static void declareFields(FieldTable<RichText>& f);
    bool rich() const override { return true; }
};

}  // namespace eng
