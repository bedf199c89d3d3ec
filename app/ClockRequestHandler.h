#pragma once

#include "console/ConsolePresence.h"
#include "core/AudienceSettings.h"
#include "model/ClockRequests.h"

class TAudiencePresence;
class TClockModel;
class TExamBoard;
class TJournal;
class TPresenterMessage;
class TMainForm;
class TProgrammeRunner;
class TRoomStateBuilder;
class TWebService;
class TMqttService;

// Carries out what other programs ask of the running clock: the clock's changes through the
// model, the programme's through its runner, the examination's through its board, the message to
// the presenter, the web server, folding through the main window, the display and the console
// through their presences; nothing while a dialog of the clock is open. The room is told of each
// request once, with all it changed, and the journal of where it came from.
class TClockRequestHandler : public TClockRequests {
public:
    // Each outlives the handler.
    TClockRequestHandler(TClockModel& model, TProgrammeRunner& programme, TExamBoard& exam,
                         TPresenterMessage& message, TMainForm& window, TAudiencePresence& audience,
                         TAudienceSettings& audienceSettings, TConsolePresence& console,
                         TWebService& web, TMqttService& mqtt, TRoomStateBuilder& room,
                         TJournal& journal);

    TApplyResult Request(const TLaunchOptions& options) override;
    TApplyResult Unfold() override;
    TApplyResult CloseAudience() override;

private:
    TApplyResult Check(const TLaunchOptions& options) const;
    TApplyResult Apply(const TLaunchOptions& options);
    TApplyResult ApplyToClock(const TLaunchOptions& options);
    void ShowMessage(const TMessageOptions& message);
    void OpenAudience(const std::optional<std::string>& screen);

    TClockModel& model_;
    TProgrammeRunner& programme_;
    TExamBoard& exam_;
    TPresenterMessage& message_;
    TMainForm& window_;
    TAudiencePresence& audience_;
    TAudienceSettings& audienceSettings_;
    TConsolePresence& console_;
    TWebService& web_;
    TMqttService& mqtt_;
    TRoomStateBuilder& room_;
    TJournal& journal_;
};
