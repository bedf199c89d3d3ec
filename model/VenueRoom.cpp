/*
 * Reduces a room's fields to one look, then finds its name and word by the look's number, so the
 * table must follow the enum's order.
 */
#include "model/VenueRoom.h"

#include <array>
#include <utility>

namespace {

// Each look's name and word, in the order of TVenueLook.
const std::array<std::pair<const char*, const char*>, 6> kLookTexts{{
    {"normal", "通常"},
    {"yellow", "黄"},
    {"red", "赤"},
    {"overtime", "超過"},
    {"stopped", "中断中"},
    {"offline", "オフライン"},
}};

}  // namespace

TVenueLook TVenueRoom::Look() const {
    // The order ranks the looks: off line hides a stop, and a stop hides the style's colour.
    if (!online) {
        return TVenueLook::Offline;
    }
    if (stopped) {
        return TVenueLook::Stopped;
    }
    if (style == u"yellow") {
        return TVenueLook::Yellow;
    }
    if (style == u"red") {
        return TVenueLook::Red;
    }
    if (style == u"overtime") {
        return TVenueLook::Overtime;
    }
    // "waiting", an empty style and unknown ones end here.
    return TVenueLook::Normal;
}

QString TVenueRoom::LookName() const {
    return QString::fromLatin1(kLookTexts.at(static_cast<std::size_t>(Look())).first);
}

QString TVenueRoom::LookWord() const {
    return QString::fromUtf8(kLookTexts.at(static_cast<std::size_t>(Look())).second);
}
