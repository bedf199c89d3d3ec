#pragma once

#include <QDBusConnection>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/ClockSession.h"
#include "app/SingleInstance.h"
#include "tests/core/FakeTimeSource.h"
#include "tests/support/ClockBusClient.h"
#include "tests/support/ClockFixture.h"

// A running clock's parts on a fake wall clock, ticked by hand, flashing 5 ms a step, and
// exported on the test's session bus as the instance named.
struct SessionFixture {
    SessionFixture(const QString& instanceKey, TDateTime launch, const QByteArray& settings)
        : time(launch),
          instance(instanceKey),
          session(std::make_unique<TClockSession>(
              time, WithSettings(dir, settings), [] { return true; }, kQuarterTickIntervalMs, 5)),
          ticks(time, session->Model()) {
        ticks.Timer()->stop();
        [&] { QVERIFY(instance.TryLock()); }();
        instance.Listen(session->StartService());
    }
    ~SessionFixture() { QDBusConnection::sessionBus().unregisterService(kClockService); }
    SessionFixture(const SessionFixture&) = delete;
    SessionFixture& operator=(const SessionFixture&) = delete;

    QTemporaryDir dir;
    FakeTimeSource time;
    TSingleInstance instance;
    std::unique_ptr<TClockSession> session;
    HandTicks ticks;
};

// A programme of two items, written into dir.
inline QString WrittenProgramme(const QTemporaryDir& dir) {
    QString path = dir.filePath(QStringLiteral("day.csv"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("title,duration\n基調講演,0:20\n質疑応答,0:10\n");
    }
    return path;
}
