#pragma once

#include "model/ClockModel.h"
#include "model/ExamBoard.h"
#include "model/PresenterMessage.h"
#include "model/ProgrammeRunner.h"
#include "model/RoomStateBuilder.h"
#include "model/SettingsStore.h"

// The programme, the examination board and the message beside a clock model, and what the room
// sees of all four.
struct RoomParts {
    RoomParts(TClockModel& model, TSettingsStore& store)
        : programme(model, store), exam(model, store), room(model, programme, exam, message) {}

    TProgrammeRunner programme;
    TExamBoard exam;
    TPresenterMessage message;
    TRoomStateBuilder room;
};
