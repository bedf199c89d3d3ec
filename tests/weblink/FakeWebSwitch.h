#pragma once

#include <qrencode.h>

#include <QImage>
#include <QStringList>
#include <QUrl>
#include <memory>

#include "core/WebAddress.h"
#include "web/WebSwitch.h"

struct TCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

// The text as a QR code, one pixel a module inside a four-module quiet zone, as the server's
// module draws it; null when the text does not fit one.
inline QImage Encode(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, TCodeFree> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    if (code == nullptr) {
        return {};
    }
    const int quiet = 4;
    QImage image(code->width + 2 * quiet, code->width + 2 * quiet, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            if ((code->data[y * code->width + x] & 1U) != 0U) {
                image.setPixel(x + quiet, y + quiet, qRgb(0, 0, 0));
            }
        }
    }
    return image;
}

// The web server as the windows see it, set by the test; it notes the text of each QR code
// asked for, each of which would open the server's module.
class TFakeWebSwitch : public TWebSwitch {
    Q_OBJECT

public:
    static constexpr const char* kViewToken = "3f9a1c0e5b7d24681a3c5e7f90b2d4f6";
    static constexpr const char* kControlToken = "c0ffee0123456789abcdef9876543210";
    // The address of this computer's network interface while the server serves every address.
    static constexpr const char* kInterface = "192.168.1.20";

    TState State() const override { return state; }
    QString Listen() const override { return listen; }
    QString Refusal() const override { return refusal; }
    QStringList PageAddresses() const override {
        return state == TState::Listening ? addresses : QStringList();
    }
    QStringList ControlAddresses() const override {
        return state == TState::Listening ? controlAddresses : QStringList();
    }
    QImage QrCode(const QString& text) override {
        codesAsked.append(text);
        return Encode(text);
    }

    // Listening on the page addresses given, whatever the settings ask; or off, or refused.
    void Set(TState newState, const QStringList& newAddresses = {},
             const QString& newRefusal = {}) {
        state = newState;
        addresses = newAddresses;
        refusal = newRefusal;
        emit changed();
    }

    // As the server does when asked to listen at "ADDRESS:PORT": on every address, the
    // interface's and this computer's; else on the one given.
    void Serve(const QString& where) {
        listen = where;
        const TWebAddress at = *ParseWebAddress(where.toStdString()).value;
        const bool every = at.host == "0.0.0.0";
        QStringList hosts;
        if (every) {
            hosts.append(QString::fromLatin1(kInterface));
        }
        hosts.append(every ? QStringLiteral("127.0.0.1") : QString::fromStdString(at.host));
        addresses.clear();
        controlAddresses.clear();
        for (const QString& host : hosts) {
            const QString origin =
                QStringLiteral("http://") +
                QString::fromStdString(TWebAddress{host.toStdString(), at.port}.Text());
            addresses.append(origin + QStringLiteral("/?t=") + QString::fromLatin1(kViewToken));
            controlAddresses.append(origin + QStringLiteral("/control#t=") +
                                    QString::fromLatin1(kControlToken));
        }
        state = TState::Listening;
        refusal.clear();
        emit changed();
    }

    // As the server does when the port is taken: the settings keep where it was asked to listen.
    void Refuse(const QString& where, const QString& reason) {
        listen = where;
        state = TState::Refused;
        refusal = reason;
        emit changed();
    }

    void TurnOff() {
        listen.clear();
        state = TState::Off;
        refusal.clear();
        emit changed();
    }

    TState state = TState::Off;
    QString listen = QStringLiteral("0.0.0.0:8730");
    QStringList addresses;
    QStringList controlAddresses;
    QString refusal;
    QStringList codesAsked;
};
