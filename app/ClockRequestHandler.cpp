#include "app/ClockRequestHandler.h"

#include <QGuiApplication>
#include <QScreen>

#include "audience/AudiencePresence.h"
#include "core/JournalEntry.h"
#include "journal/Journal.h"
#include "model/ClockModel.h"
#include "model/ExamBoard.h"
#include "model/PresenterMessage.h"
#include "model/ProgrammeRunner.h"
#include "model/RoomStateBuilder.h"
#include "model/RoomText.h"
#include "mqtt/MqttService.h"
#include "web/WebService.h"
#include "window/DialogLauncher.h"
#include "window/MainUnit.h"

namespace {

TApplyResult Refusal() {
    return {false, TClockRequests::kDialogOpen};
}

}  // namespace

TClockRequestHandler::TClockRequestHandler(TClockModel& model, TProgrammeRunner& programme,
                                           TExamBoard& exam, TPresenterMessage& message,
                                           TMainForm& window, TAudiencePresence& audience,
                                           TAudienceSettings& audienceSettings,
                                           TConsolePresence& console, TWebService& web,
                                           TMqttService& mqtt, TRoomStateBuilder& room,
                                           TJournal& journal)
    : model_(model),
      programme_(programme),
      exam_(exam),
      message_(message),
      window_(window),
      audience_(audience),
      audienceSettings_(audienceSettings),
      console_(console),
      web_(web),
      mqtt_(mqtt),
      room_(room),
      journal_(journal) {}

// A request from another program is recorded with where it came from, applied or refused; what it
// changes is recorded as coming from there too.
TApplyResult TClockRequestHandler::Request(const TLaunchOptions& options) {
    const TJournal::TFrom from(journal_, options.origin.source);
    TApplyResult result = Apply(options);
    const std::string& source = options.origin.source;
    if (!source.empty() && source != JournalSource::kDialog && source != JournalSource::kConsole) {
        journal_.NoteRequest(options.origin, result);
    }
    return result;
}

TApplyResult TClockRequestHandler::Apply(const TLaunchOptions& options) {
    if (TDialogLauncher::DialogOpen()) {
        return Refusal();
    }
    TApplyResult check = Check(options);
    if (!check.ok) {
        return check;
    }
    const TRoomStateBuilder::TBatch batch(room_);
    TApplyResult clock = ApplyToClock(options);
    if (!clock.ok) {
        return clock;
    }
    ShowMessage(options.message);
    if (options.note) {
        journal_.AddNote(QString::fromStdString(*options.note));
    }
    if (options.folded) {
        window_.Fold();
    }
    if (options.audience) {
        OpenAudience(options.audienceScreen);
    }
    if (options.console) {
        console_.Open();
    }
    if (options.closeAudience) {
        CloseAudience();
    }
    // Last: a server that cannot listen or a broker that cannot be used leaves the clock as the
    // rest of the options made it, and the caller is told why.
    const TApplyResult web = web_.Request(options.web);
    const TApplyResult mqtt = mqtt_.Request(options.mqtt);
    return web.ok ? mqtt : web;
}

// What can be told before anything changes: a stop that would be refused (the command line never
// gives one beside a new start), a message or a note too long.
TApplyResult TClockRequestHandler::Check(const TLaunchOptions& options) const {
    TApplyResult exam = exam_.Check(options.exam);
    if (!exam.ok) {
        return exam;
    }
    if (options.note) {
        if (TApplyResult note = CheckNote(QString::fromStdString(*options.note)); !note.ok) {
            return note;
        }
    }
    if (!options.message.text) {
        return {};
    }
    return TPresenterMessage::Check(QString::fromStdString(*options.message.text));
}

// The programme first: the command line never gives its move beside a change of the period,
// so the item's start is not planned over again by the options that follow. The examination
// last, so that a stop stops the period as the other options left it.
TApplyResult TClockRequestHandler::ApplyToClock(const TLaunchOptions& options) {
    if (options.programme.Asked()) {
        TApplyResult moved = programme_.Request(options.programme);
        if (!moved.ok) {
            return moved;
        }
    }
    TApplyResult applied = model_.Apply(options);
    if (!applied.ok || !options.exam.Asked()) {
        return applied;
    }
    return exam_.Request(options.exam);
}

void TClockRequestHandler::ShowMessage(const TMessageOptions& message) {
    if (message.text) {
        message_.Show(QString::fromStdString(*message.text), message.flash);
    } else if (message.clear) {
        message_.Clear();
    }
}

// A screen asked for is taken as the one the display was last shown on, which it then goes to;
// a display up on another screen moves there. With one screen there is no choice to remember.
void TClockRequestHandler::OpenAudience(const std::optional<std::string>& screen) {
    if (screen && QGuiApplication::screens().size() >= 2) {
        const TAudienceDisplay* display = audience_.Display();
        if (audience_.IsOpen() && display->screen()->name().toStdString() != *screen) {
            audience_.Close();
        }
        audienceSettings_.Screen = *screen;
    }
    audience_.Open();
}

TApplyResult TClockRequestHandler::Unfold() {
    if (TDialogLauncher::DialogOpen()) {
        return Refusal();
    }
    window_.Unfold();
    return {};
}

TApplyResult TClockRequestHandler::CloseAudience() {
    if (TDialogLauncher::DialogOpen()) {
        return Refusal();
    }
    audience_.Close();
    return {};
}
