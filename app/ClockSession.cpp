#include "app/ClockSession.h"

#include <QFileInfo>
#include <cstdio>

#include "core/JournalFolder.h"
#include "desktop/SessionBus.h"

TClockSession::TClockSession(const TTimeSource& time, const QString& appDir,
                             TMainForm::TTrayProbe trayAvailable, int tickIntervalMs,
                             int flashStepMs)
    : store_(TSettingsStore::LoadedFrom(appDir)),
      model_(time, store_, tickIntervalMs),
      programme_(model_, store_),
      exam_(model_, store_),
      room_(model_, programme_, exam_, message_),
      journal_(time, JournalFolder(QFileInfo(store_.Path()).absolutePath().toStdString())),
      journalDays_(journal_.Folder(), &journal_),
      journalDesk_{journalDays_, time},
      journalWatch_(journal_, model_, programme_, exam_, message_),
      cues_(model_, store_.Sounds()),
      window_(model_, store_, requests_, std::move(trayAvailable)),
      journalNotice_(window_.TrayIcon()),
      audience_(room_, store_.Audience(), &window_, flashStepMs),
      programmeWindow_(programme_, &window_),
      examWindow_(exam_, &window_),
      messageWindow_(message_, &window_),
      journalWindow_(journalDesk_, &window_),
      venue_(time),
      venueWindow_(venue_, &window_),
      venueFeed_(venue_),
      webFeed_(room_, store_.Audience().EndFlash, store_.Audience().Theme),
      web_(time, store_.Path(), webFeed_, requests_),
      webLink_{web_, requests_},
      webLinkWindow_(webLink_, &window_),
      controlLink_(web_),
      mqttFeed_(room_, store_.Audience().EndFlash),
      mqtt_(store_.Path(), mqttFeed_, web_, requests_),
      consoleDesk_(room_, requests_),
      consoleWindow_(consoleDesk_, &window_),
      requests_(model_, programme_, exam_, message_, window_, audience_, store_.Audience(),
                consoleWindow_, web_, mqtt_, room_, journal_) {
    QObject::connect(&window_, &TMainForm::audienceToggled, &audience_, &TAudiencePresence::Toggle);
    // Closing the window closes the display first, so that its screen is saved with the rest.
    QObject::connect(&window_, &TMainForm::closing, &audience_, &TAudiencePresence::Close);
    web_.FeedVenue(venueFeed_);
    model_.Start();
    // The recorded item starts again only once the period has its own start to replace, and
    // the recorded stops belong to that item's period.
    programme_.Restore();
    exam_.Restore();
    WatchJournal();
    WatchTimeSync();
    WatchWebServer();
    WatchMqtt();
    WatchAudience();
    ShareToolKeys();
    ConnectConsole();
}

// With one screen the display covers the main window and takes its keys, so the tool windows'
// keys act on the display as well; the window opened comes up in front of it.
void TClockSession::ShareToolKeys() {
    QObject::connect(&audience_, &TAudiencePresence::opened, &audience_, [this](QWidget* display) {
        webLinkWindow_.ListenOn(display);
        messageWindow_.ListenOn(display);
        journalWindow_.ListenOn(display);
        venueWindow_.ListenOn(display);
        examWindow_.ListenOn(display);
        programmeWindow_.ListenOn(display);
        consoleWindow_.ListenOn(display);
    });
}

// The room is told whether the display is up, for the console to show.
void TClockSession::WatchAudience() {
    QObject::connect(&audience_, &TAudiencePresence::opened, &room_, [this] {
        room_.SetAudienceOpen(true);
        QObject::connect(audience_.Display(), &TAudienceDisplay::closed, &room_,
                         [this] { room_.SetAudienceOpen(false); });
    });
}

// The tool window of the key, handed to the action; none for another key.
template <typename TAction>
void TClockSession::OnToolWindow(Qt::Key key, TAction action) {
    switch (key) {
        case Qt::Key_F3:
            action(venueWindow_);
            break;
        case Qt::Key_F4:
            action(journalWindow_);
            break;
        case Qt::Key_F6:
            action(webLinkWindow_);
            break;
        case Qt::Key_F7:
            action(messageWindow_);
            break;
        case Qt::Key_F8:
            action(examWindow_);
            break;
        case Qt::Key_F9:
            action(programmeWindow_);
            break;
        default:
            break;
    }
}

// The console's buttons open the other windows; its keys act as in the main window.
void TClockSession::ConnectConsole() {
    QObject::connect(&consoleDesk_, &TConsoleDesk::windowAsked, &consoleDesk_, [this](Qt::Key key) {
        OnToolWindow(key, [](auto& presence) { presence.Open(); });
    });
    QObject::connect(&consoleDesk_, &TConsoleDesk::windowToggled, &consoleDesk_,
                     [this](Qt::Key key) {
                         if (key == Qt::Key_F11) {
                             audience_.Toggle();
                         }
                         OnToolWindow(key, [](auto& presence) { presence.Toggle(); });
                     });
    // The control page's code gives control of the clock: it opens only over the console.
    QObject::connect(&consoleDesk_, &TConsoleDesk::controlLinkAsked, &consoleDesk_,
                     [this] { controlLink_.OpenOver(consoleWindow_.Window()); });
}

void TClockSession::WatchWebServer() {
    QObject::connect(&web_, &TWebSwitch::changed, &room_, [this] {
        const TRoomStateBuilder::TBatch batch(room_);
        room_.SetWebListen(web_.Listen());
        QString state;
        switch (web_.State()) {
            case TWebSwitch::TState::Off:
                state = QStringLiteral("off");
                break;
            case TWebSwitch::TState::Listening:
                state = QStringLiteral("listening");
                break;
            case TWebSwitch::TState::Refused:
                state = QStringLiteral("refused");
                break;
        }
        room_.SetWebServer(state);
        // The page's addresses are not written: they hold the view token.
        if (const QString seen = state + QLatin1Char(' ') + web_.Listen(); seen != lastWebState_) {
            lastWebState_ = seen;
            journal_.NoteWebServer(state, web_.Listen());
        }
    });
}

// The clock as it stands at the launch, once the programme and the examination are restored, is
// the journal's first entry of the run. A journal that cannot be written is said once, on stderr
// and as a notification, and the clock runs on.
void TClockSession::WatchJournal() {
    QObject::connect(&journal_, &TJournal::failed, &journal_, [this](const QString& text) {
        std::fputs(
            (QStringLiteral("pavrelo: ") + text + QLatin1Char('\n')).toLocal8Bit().constData(),
            stderr);
        journalNotice_.Show(QStringLiteral("記録を書き込めません"), text);
    });
    journalWatch_.Begin();
}

// The room carries the broker's connection, for the console to show.
void TClockSession::WatchMqtt() {
    QObject::connect(&mqtt_, &TMqttService::changed, &room_,
                     [this] { room_.SetMqtt(mqtt_.StateName()); });
    // With the overview on, every room the broker knows reaches the venue's rooms.
    QObject::connect(&mqtt_.Overview(), &TMqttOverview::roomStateReceived, &venue_,
                     &TVenueRooms::TakeState);
    QObject::connect(&mqtt_.Overview(), &TMqttOverview::roomOnlineReceived, &venue_,
                     &TVenueRooms::TakeOnline);
}

// The system is asked at start and told of changes; its service does not announce this one, so
// while an examination is set up it is asked again every few minutes.
void TClockSession::WatchTimeSync() {
    constexpr int kExamReadIntervalMs = 5 * 60 * 1000;
    QObject::connect(&timeSync_, &TTimeSyncWatcher::syncChanged, &exam_, &TExamBoard::SetSync);
    const auto readWhileExam = [this] {
        timeSync_.ReadEvery(exam_.HasDetails() ? kExamReadIntervalMs : 0);
    };
    QObject::connect(&exam_, &TExamBoard::detailsChanged, &timeSync_, readWhileExam);
    readWhileExam();
    timeSync_.Start();
}

TClockService* TClockSession::StartService() {
    if (!service_ && SessionBusExpected()) {
        service_ = std::make_unique<TClockService>(room_, requests_);
        service_->ReportFrom(journalDays_, journalDesk_.time);
    }
    return service_.get();
}
