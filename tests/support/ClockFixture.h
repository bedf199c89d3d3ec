#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "model/ClockModel.h"
#include "model/SettingsStore.h"
#include "tests/core/FakeTimeSource.h"

// Writes the settings file a clock is then created on, if any; returns the folder's path.
inline QString WithSettings(const QTemporaryDir& dir, const QByteArray& text) {
    if (!text.isNull()) {
        QFile file(dir.filePath(QStringLiteral("Pavrelo.ini")));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    return dir.path() + QLatin1Char('/');
}

// The settings store read from the folder, as the program reads it at start.
inline std::unique_ptr<TSettingsStore> LoadedStore(const QString& appDir) {
    return std::make_unique<TSettingsStore>(TSettingsStore::LoadedFrom(appDir));
}

// Ticks a clock model by hand on its fake wall clock, four times a second, as the design does
// (the two schedules show the same, as the core's tests show), keeping the model's own timer
// stopped.
class HandTicks {
public:
    HandTicks(FakeTimeSource& time, TClockModel& model) : time_(time), model_(model) {}

    QTimer* Timer() const { return model_.findChild<QTimer*>(QStringLiteral("TMmain")); }

    void Tick() {
        time_.AdvanceMs(250);
        model_.Tick();
        Timer()->stop();
    }

    void TickUntil(TDateTime moment) {
        while (time_.LocalNow() < moment) {
            Tick();
        }
    }

private:
    FakeTimeSource& time_;
    TClockModel& model_;
};

// A clock model on a fake wall clock, with its settings file in a fresh folder, planned and
// ticked by hand.
template <typename Model = TClockModel>
class BasicClockFixture {
public:
    explicit BasicClockFixture(TDateTime launch, const QByteArray& settingsText = {})
        : time(launch),
          store(LoadedStore(WithSettings(dir, settingsText))),
          model(std::make_unique<Model>(time, *store, kQuarterTickIntervalMs)),
          ticks(time, *model) {
        model->Start();
        Timer()->stop();
    }

    QTimer* Timer() const { return ticks.Timer(); }
    void Tick() { ticks.Tick(); }
    void TickUntil(TDateTime moment) { ticks.TickUntil(moment); }

    QString SettingsText() const {
        QFile file(dir.filePath(QStringLiteral("Pavrelo.ini")));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir dir;
    FakeTimeSource time;
    std::unique_ptr<TSettingsStore> store;
    std::unique_ptr<Model> model;
    HandTicks ticks;
};

using ClockFixture = BasicClockFixture<>;

// Changes the tests make through the model's one door, as the dialogs and the view menu do.
inline TLaunchOptions StartAt(TDateTime start) {
    TLaunchOptions options;
    options.startAt = start;
    return options;
}

inline TLaunchOptions SettingsEdit(const TClockSettings& edited) {
    TLaunchOptions options;
    options.settingsEdit = edited;
    return options;
}

inline TLaunchOptions ShowElapsed(bool showElapsed) {
    TLaunchOptions options;
    options.showElapsed = showElapsed;
    return options;
}

inline TLaunchOptions TwelveHour(bool twelveHour) {
    TLaunchOptions options;
    options.twelveHour = twelveHour;
    return options;
}

// Plans the period anew, as the start-time dialog's OK does with the start left as it was.
inline void Replan(TClockModel& model) {
    model.Apply(StartAt(model.Clock().StartTime()));
}
