#pragma once

#include <QFile>
#include <QTemporaryDir>

// While it lives, the environment names no session bus and the runtime folder holds none, as
// on a desktop without one. A bus connection made before stays as it was.
class TSessionBusHidden {
public:
    TSessionBusHidden()
        : address_(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
          hadRuntime_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")),
          runtime_(qgetenv("XDG_RUNTIME_DIR")) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(emptyRuntime_.path()));
    }

    ~TSessionBusHidden() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_);
        if (hadRuntime_) {
            qputenv("XDG_RUNTIME_DIR", runtime_);
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
    }

    TSessionBusHidden(const TSessionBusHidden&) = delete;
    TSessionBusHidden& operator=(const TSessionBusHidden&) = delete;

private:
    QByteArray address_;
    bool hadRuntime_;
    QByteArray runtime_;
    QTemporaryDir emptyRuntime_;
};
