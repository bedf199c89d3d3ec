#pragma once

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "tests/core/FakeTimeSource.h"
#include "window/MainUnit.h"

// A main window on a fake wall clock, with its settings file in a fresh folder. The window's
// own timer is stopped: the tests tick it by hand, four times a second, as the design does
// (the two schedules show the same, as the core's tests show).
class WindowFixture {
public:
    // The desktop is taken to have a system tray unless the test says otherwise.
    explicit WindowFixture(TDateTime launch, const QByteArray& settingsText = {},
                           bool trayAvailable = true)
        : time(launch) {
        if (!settingsText.isNull()) {
            QFile file(dir.filePath(QStringLiteral("Pavrelo.ini")));
            file.open(QIODevice::WriteOnly);
            file.write(settingsText);
        }
        form = std::make_unique<TMainForm>(
            time, dir.path() + QLatin1Char('/'), [trayAvailable] { return trayAvailable; },
            kQuarterTickIntervalMs);
        form->findChild<QTimer*>(QStringLiteral("TMmain"))->stop();
    }

    template <typename T = QLabel>
    T* Find(const char* name) const {
        return form->findChild<T*>(QString::fromLatin1(name));
    }

    QString Text(const char* name) const { return Find(name)->text(); }
    bool Shown(const char* name) const { return !Find<QWidget>(name)->isHidden(); }

    void Tick() {
        time.AdvanceMs(250);
        form->TMmainTimer();
        form->findChild<QTimer*>(QStringLiteral("TMmain"))->stop();
    }

    void TickUntil(TDateTime moment) {
        while (time.LocalNow() < moment) {
            Tick();
        }
    }

    QString SettingsText() const {
        QFile file(dir.filePath(QStringLiteral("Pavrelo.ini")));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir dir;
    FakeTimeSource time;
    std::unique_ptr<TMainForm> form;
};
