#pragma once

#include <QColor>

#include "core/AlertState.h"
#include "core/AudienceSettings.h"

// The colours of the room's display in one phase: the field, the span's digits on it, and every
// other text. The digits keep at least 7:1 against the field and the other texts at least 4.5:1
// (relative-luminance contrast), so that they read from the back of a hall.
struct TRoomLook {
    QColor field;
    QColor digits;
    QColor text;

    bool operator==(const TRoomLook&) const = default;
};

TRoomLook RoomLookOf(TAudienceTheme theme, TStatusStyle style);

// The end's flash: the digits' colour becomes the field and the field's the texts, so that the
// contrast stays what it was.
TRoomLook Swapped(const TRoomLook& look);
