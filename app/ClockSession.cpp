#include "app/ClockSession.h"

#include "desktop/SessionBus.h"

TClockSession::TClockSession(const TTimeSource& time, const QString& appDir,
                             TMainForm::TTrayProbe trayAvailable, int tickIntervalMs,
                             int flashStepMs)
    : store_(TSettingsStore::LoadedFrom(appDir)),
      model_(time, store_, tickIntervalMs),
      programme_(model_, store_),
      cues_(model_, store_.Sounds()),
      window_(model_, store_, std::move(trayAvailable)),
      audience_(model_, store_.Audience(), &window_, flashStepMs),
      programmeWindow_(programme_, &window_),
      requests_(model_, programme_, window_, audience_) {
    audience_.Follow(programme_);
    QObject::connect(&window_, &TMainForm::audienceToggled, &audience_, &TAudiencePresence::Toggle);
    // Closing the window closes the display first, so that its screen is saved with the rest.
    QObject::connect(&window_, &TMainForm::closing, &audience_, &TAudiencePresence::Close);
    model_.Start();
    // The recorded item starts again only once the period has its own start to replace.
    programme_.Restore();
}

TClockService* TClockSession::StartService() {
    if (!service_ && SessionBusExpected()) {
        service_ = std::make_unique<TClockService>(model_, programme_, requests_);
    }
    return service_.get();
}
