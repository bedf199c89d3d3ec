#include "app/ClockSession.h"

#include <QFileInfo>
#include <cstdio>

#include "core/JournalDays.h"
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
      journalWatch_(journal_, model_, programme_, exam_, message_),
      cues_(model_, store_.Sounds()),
      window_(model_, store_, requests_, std::move(trayAvailable)),
      journalNotice_(window_.TrayIcon()),
      audience_(room_, store_.Audience(), &window_, flashStepMs),
      programmeWindow_(programme_, &window_),
      examWindow_(exam_, &window_),
      messageWindow_(message_, &window_),
      webFeed_(room_, store_.Audience().EndFlash),
      web_(time, store_.Path(), webFeed_, requests_),
      webLinkWindow_(web_, &window_),
      requests_(model_, programme_, exam_, message_, window_, audience_, web_, room_, journal_) {
    QObject::connect(&window_, &TMainForm::audienceToggled, &audience_, &TAudiencePresence::Toggle);
    // Closing the window closes the display first, so that its screen is saved with the rest.
    QObject::connect(&window_, &TMainForm::closing, &audience_, &TAudiencePresence::Close);
    model_.Start();
    // The recorded item starts again only once the period has its own start to replace, and
    // the recorded stops belong to that item's period.
    programme_.Restore();
    exam_.Restore();
    WatchJournal();
    WatchTimeSync();
    WatchWebServer();
    ShareToolKeys();
}

// With one screen the display covers the main window and takes its keys, so the tool windows'
// keys act on the display as well; the window opened comes up in front of it.
void TClockSession::ShareToolKeys() {
    QObject::connect(&audience_, &TAudiencePresence::opened, &audience_, [this](QWidget* display) {
        webLinkWindow_.ListenOn(display);
        messageWindow_.ListenOn(display);
        examWindow_.ListenOn(display);
        programmeWindow_.ListenOn(display);
    });
}

void TClockSession::WatchWebServer() {
    QObject::connect(&web_, &TWebSwitch::changed, &room_, [this] {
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
    }
    return service_.get();
}
