#pragma once

#include <QString>
#include <memory>

#include "app/ClockRequestHandler.h"
#include "audience/AudiencePresence.h"
#include "bus/ClockService.h"
#include "console/ConsolePresence.h"
#include "core/TickSchedule.h"
#include "core/TimeSource.h"
#include "desktop/BalloonNotifier.h"
#include "desktop/TimeSyncWatcher.h"
#include "exam/ExamPresence.h"
#include "journal/Journal.h"
#include "journal/JournalPresence.h"
#include "journal/JournalStore.h"
#include "journal/JournalWatcher.h"
#include "message/MessagePresence.h"
#include "model/ClockModel.h"
#include "model/CueSounds.h"
#include "model/ExamBoard.h"
#include "model/PresenterMessage.h"
#include "model/ProgrammeRunner.h"
#include "model/RoomStateBuilder.h"
#include "model/SettingsStore.h"
#include "model/VenueRooms.h"
#include "mqtt/MqttService.h"
#include "programme/ProgrammePresence.h"
#include "venue/VenuePresence.h"
#include "web/VenueWebFeed.h"
#include "web/WebService.h"
#include "web/WebStatusFeed.h"
#include "weblink/ControlLinkPresence.h"
#include "weblink/WebLinkPresence.h"
#include "window/MainUnit.h"

// The running clock's parts, built in an order where each outlives whatever refers to it: the
// settings store first, then the model, the views that watch it, the handler of requests, and
// last the bus service, which goes first and takes its object off the bus with it.
class TClockSession {
public:
    // appDir is where the settings file lives, with its trailing separator. The clock is planned
    // and ticking once the session is built.
    TClockSession(const TTimeSource& time, const QString& appDir,
                  TMainForm::TTrayProbe trayAvailable = {}, int tickIntervalMs = kTickIntervalMs,
                  int flashStepMs = TAudienceDisplay::kFlashStepMs);

    TClockModel& Model() { return model_; }
    TProgrammeRunner& Programme() { return programme_; }
    TExamBoard& Exam() { return exam_; }
    TPresenterMessage& Message() { return message_; }
    TMainForm& Window() { return window_; }
    TAudiencePresence& Audience() { return audience_; }
    TConsolePresence& Console() { return consoleWindow_; }
    TConsoleDesk& ConsoleDesk() { return consoleDesk_; }
    TClockRequests& Requests() { return requests_; }
    TWebService& Web() { return web_; }
    TJournalDays& JournalDays() { return journalDays_; }
    TMqttService& Mqtt() { return mqtt_; }
    TJournalPresence& JournalWindow() { return journalWindow_; }
    // The venue's rooms, told each room's state and whether it is on line as they come.
    TVenueRooms& Venue() { return venue_; }
    TVenuePresence& VenueWindow() { return venueWindow_; }
    const TWebStatusFeed& WebFeed() const { return webFeed_; }
    // The control page's address window, for the operator's own window to open.
    TControlLinkPresence& ControlLink() { return controlLink_; }
    const TRoomStateBuilder& Room() const { return room_; }
    TJournal& Journal() { return journal_; }
    // Makes the object to export on the session bus, with the clock's interface on it, taking
    // the clock as it now stands for what other programs know of it; call once the start's own
    // options are applied. None where no session bus is expected, so that none is touched.
    TClockService* StartService();

private:
    void WatchTimeSync();
    void WatchWebServer();
    void WatchMqtt();
    void WatchAudience();
    void ShareToolKeys();
    void WatchJournal();
    void ConnectConsole();
    template <typename TAction>
    void OnToolWindow(Qt::Key key, TAction action);

    TSettingsStore store_;
    TClockModel model_;
    TProgrammeRunner programme_;
    TExamBoard exam_;
    TPresenterMessage message_;
    TRoomStateBuilder room_;
    // Written on a thread of its own; closing writes out what is still queued.
    TJournal journal_;
    // The days' files as the window and the reports read them, notes going to the journal.
    TJournalStore journalDays_;
    TJournalDesk journalDesk_;
    TJournalWatcher journalWatch_;
    TCueSounds cues_;
    TMainForm window_;
    // Says that the journal cannot be written, beside the warnings' own balloon.
    TBalloonNotifier journalNotice_;
    TAudiencePresence audience_;
    TProgrammePresence programmeWindow_;
    TExamPresence examWindow_;
    TMessagePresence messageWindow_;
    TJournalPresence journalWindow_;
    TVenueRooms venue_;
    TVenuePresence venueWindow_;
    TVenueWebFeed venueFeed_;
    TTimeSyncWatcher timeSync_;
    TWebStatusFeed webFeed_;
    // Given the handler before it is built, as the window is: neither the server nor the F6
    // window's switch asks anything of it until the clock runs.
    TWebService web_;
    TWebLinkSubject webLink_;
    TWebLinkPresence webLinkWindow_;
    TControlLinkPresence controlLink_;
    // A feed of its own: the broker is told the state whether or not the web server listens.
    TWebStatusFeed mqttFeed_;
    TMqttService mqtt_;
    // Given the handler before it is built: the console asks nothing of it until it is opened.
    TConsoleDesk consoleDesk_;
    TConsolePresence consoleWindow_;
    TClockRequestHandler requests_;
    std::unique_ptr<TClockService> service_;
    // The web server's state and address as the journal last recorded them.
    QString lastWebState_ = QStringLiteral("off ");
};
