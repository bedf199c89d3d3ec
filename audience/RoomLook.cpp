#include "audience/RoomLook.h"

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kLightText(230, 230, 230);

// On black, each phase colours the digits; the overtime colours the field.
TRoomLook DarkLook(TStatusStyle style) {
    switch (style) {
        case ssWaiting:
            return {kBlack, QColor(120, 170, 255), kLightText};
        case ssYellow:
            return {kBlack, QColor(255, 214, 0), kLightText};
        case ssRed:
            return {kBlack, QColor(255, 105, 105), kLightText};
        case ssOvertime:
            return {QColor(120, 0, 30), kWhite, QColor(255, 215, 215)};
        case ssNormal:
            break;
    }
    return {kBlack, kWhite, kLightText};
}

// On white, the warnings colour the whole field, the digits staying dark on yellow and pink and
// turning white on a deep red.
TRoomLook LightLook(TStatusStyle style) {
    switch (style) {
        case ssWaiting:
            return {kWhite, QColor(0, 0, 255), kBlack};
        case ssYellow:
            return {QColor(255, 214, 0), kBlack, kBlack};
        case ssRed:
            return {QColor(160, 0, 0), kWhite, kWhite};
        case ssOvertime:
            return {QColor(255, 200, 200), kBlack, kBlack};
        case ssNormal:
            break;
    }
    return {kWhite, kBlack, kBlack};
}

}  // namespace

TRoomLook RoomLookOf(TAudienceTheme theme, TStatusStyle style) {
    return theme == TAudienceTheme::Light ? LightLook(style) : DarkLook(style);
}

TRoomLook Swapped(const TRoomLook& look) {
    return {look.digits, look.field, look.field};
}
