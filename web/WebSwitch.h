#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

// The clock's web server as the rest of the program sees it: off, listening, or refused and why.
// It opens the server's module only when the server is turned on or a QR code is asked for.
class TWebSwitch : public QObject {
    Q_OBJECT

public:
    enum class TState { Off, Listening, Refused };

    using QObject::QObject;

    virtual TState State() const = 0;
    // Where the settings ask it to listen ("127.0.0.1:8730"); empty: off.
    virtual QString Listen() const = 0;
    // Why it is not serving where the settings ask it to: the port in use, the address not
    // held, or the module missing. Empty unless Refused.
    virtual QString Refusal() const = 0;
    // The page's address, token included, for each address the server answers on.
    virtual QStringList PageAddresses() const = 0;
    // The control page's address, the control token in its fragment, for each of those.
    virtual QStringList ControlAddresses() const = 0;
    // The text as a QR code (one pixel a module, quiet zone included); null where none can be
    // made.
    virtual QImage QrCode(const QString& text) = 0;

signals:
    // The state, the refusal or the addresses changed.
    void changed();
};
