/*
 * Maps each look to its icon number; a value outside the listed ones gets 1.
 */
#include "core/StateIcon.h"

int StateIconOf(TStatusStyle style) {
    switch (style) {
        case ssWaiting:
            return 2;
        case ssYellow:
            return 3;
        case ssRed:
            return 4;
        case ssOvertime:
            return 5;
        case ssNormal:
            break;
    }
    return 1;
}
