#include <qrencode.h>

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "tests/support/ToolWindowFixture.h"
#include "web/WebSwitch.h"
#include "weblink/WebLinkPresence.h"
#include "weblink/WebLinkWindow.h"

using TState = TWebSwitch::TState;

namespace {

const QString kLan = QStringLiteral("http://192.168.1.20:8730/?t=3f9a1c0e5b7d24681a3c5e7f90b2d4f6");
const QString kLoopback =
    QStringLiteral("http://127.0.0.1:8730/?t=3f9a1c0e5b7d24681a3c5e7f90b2d4f6");
// More than a QR code holds.
const QString kTooLong = QStringLiteral("http://192.168.1.20:8730/?t=") + QString(3000, u'f');
const QString kPortInUse = QStringLiteral("The address 0.0.0.0:8730 is in use.");
const QString kNoModule = QStringLiteral(
    "Cannot load library /usr/lib/x86_64-linux-gnu/pavrelo/libpavrelo_webserver.so: "
    "(libqrencode.so.4: cannot open shared object file: No such file or directory)");

struct TCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

// The text as a QR code, one pixel a module inside a four-module quiet zone, as the server's
// module draws it; null when the text does not fit one.
QImage Encode(const QString& text) {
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

// The web server as the window sees it, set by the test; it counts the QR codes asked for, each
// of which would open the server's module.
class TFakeWebSwitch : public TWebSwitch {
    Q_OBJECT

public:
    TState State() const override { return state; }
    QString Listen() const override {
        return state == TState::Off ? QString() : QStringLiteral("0.0.0.0:8730");
    }
    QString Refusal() const override { return refusal; }
    QStringList PageAddresses() const override {
        return state == TState::Listening ? addresses : QStringList();
    }
    QImage QrCode(const QString& text) override {
        ++qrCodesAsked;
        return Encode(text);
    }

    void Set(TState newState, const QStringList& newAddresses = {},
             const QString& newRefusal = {}) {
        state = newState;
        addresses = newAddresses;
        refusal = newRefusal;
        emit changed();
    }

    TState state = TState::Off;
    QStringList addresses;
    QString refusal;
    int qrCodesAsked = 0;
};

struct WebLinkParts {
    TFakeWebSwitch web;
};

// The web switch, a stand-in for the main window and the window's presence on it.
struct WebLinkFixture : WebLinkParts, ToolWindowFixture<TWebLinkPresence> {
    WebLinkFixture() : ToolWindowFixture(web) {}

    template <typename T>
    QList<T*> All(const char* name) const {
        return window->findChildren<T*>(QString::fromLatin1(name));
    }
    QStringList Texts(const char* name) const {
        QStringList texts;
        for (const QLabel* label : All<QLabel>(name)) {
            texts.append(label->text());
        }
        return texts;
    }
    QStringList Addresses() const {
        QStringList texts;
        for (const QLineEdit* field : All<QLineEdit>("address")) {
            texts.append(field->text());
        }
        return texts;
    }
    QList<QLabel*> Codes() const {
        QList<QLabel*> codes;
        for (QLabel* label : All<QLabel>("qr")) {
            if (!label->pixmap().isNull()) {
                codes.append(label);
            }
        }
        return codes;
    }
};

// True when the picture is the code with each module a square of the given side, not smoothed.
bool ShowsCode(const QImage& shown, const QImage& code, int side) {
    if (shown.size() != code.size() * side) {
        return false;
    }
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (qGray(shown.pixel(x, y)) != qGray(code.pixel(x / side, y / side))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

class WebLinkWindowTest : public QObject {
    Q_OBJECT

private slots:
    void f6AndEscapeClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<TState>("state");
        QTest::newRow("F6, off") << int(Qt::Key_F6) << TState::Off;
        QTest::newRow("Escape, off") << int(Qt::Key_Escape) << TState::Off;
        QTest::newRow("F6, listening") << int(Qt::Key_F6) << TState::Listening;
        QTest::newRow("Escape, listening") << int(Qt::Key_Escape) << TState::Listening;
    }

    // The window closed is kept, and F6 in the main window toggles it.
    void f6AndEscapeClose() {
        QFETCH(int, key);
        QFETCH(TState, state);
        WebLinkFixture f;
        f.web.Set(state, {kLan});
        QVERIFY(f.OpensFirstTime());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Web表示"));
        QVERIFY(f.ClosesByAndReopens(Qt::Key(key)));
        QVERIFY(f.MainWindowKeyCloses());
    }

    void stateIsShown_data() {
        QTest::addColumn<TState>("state");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("codes");
        const QString scan = QStringLiteral("スマートフォンやタブレットで読み取ります");
        QTest::newRow("off") << TState::Off << QStringList() << QString()
                             << QStringLiteral("Webサーバーは止まっています")
                             << QStringLiteral("--web 127.0.0.1:8730 で起動します") << 0;
        QTest::newRow("refused") << TState::Refused << QStringList() << kPortInUse
                                 << QStringLiteral("Webサーバーを起動できません") << kPortInUse
                                 << 0;
        QTest::newRow("refused, a long reason")
            << TState::Refused << QStringList() << kNoModule
            << QStringLiteral("Webサーバーを起動できません") << kNoModule << 0;
        QTest::newRow("refused, a reason that looks like markup")
            << TState::Refused << QStringList() << QStringLiteral("<b>no</b> &amp; module")
            << QStringLiteral("Webサーバーを起動できません")
            << QStringLiteral("<b>no</b> &amp; module") << 0;
        QTest::newRow("listening on one address")
            << TState::Listening << QStringList{kLoopback} << QString() << scan << QString() << 1;
        QTest::newRow("listening on two addresses")
            << TState::Listening << QStringList{kLan, kLoopback} << QString() << scan << QString()
            << 2;
        QTest::newRow("listening, an address too long for a code")
            << TState::Listening << QStringList{kTooLong, kLoopback} << QString() << scan
            << QString() << 1;
        QTest::newRow("listening without an address")
            << TState::Listening << QStringList() << QString()
            << QStringLiteral("Webサーバーは動いています")
            << QStringLiteral("ページのアドレスがありません") << 0;
    }

    // Off and refused never ask for a QR code, which would open the server's module; listening
    // asks once for each address and shows it beside its code.
    void stateIsShown() {
        QFETCH(TState, state);
        QFETCH(QStringList, addresses);
        QFETCH(QString, refusal);
        QFETCH(QString, heading);
        QFETCH(QString, detail);
        QFETCH(int, codes);
        WebLinkFixture f;
        f.web.Set(state, addresses, refusal);
        QVERIFY(f.OpenWindow() != nullptr);
        QCOMPARE(f.Texts("heading"), QStringList{heading});
        QCOMPARE(f.Texts("detail"), detail.isEmpty() ? QStringList() : QStringList{detail});
        for (QLabel* label : f.All<QLabel>("detail")) {
            QTRY_VERIFY2(label->height() >= label->heightForWidth(label->width()),
                         "every line of it shows");
        }
        QCOMPARE(f.Addresses(), addresses);
        QVERIFY2(f.window->width() <= f.window->screen()->availableGeometry().width(),
                 "the window fits the screen");
        QCOMPARE(f.All<QPushButton>("copy").size(), addresses.size());
        QCOMPARE(f.All<QLabel>("qr").size(), addresses.size());
        QCOMPARE(f.Codes().size(), codes);
        QCOMPARE(f.web.qrCodesAsked, addresses.size());
        for (QLabel* label : f.All<QLabel>("qr")) {
            QVERIFY(label->isVisible());
            if (label->pixmap().isNull()) {
                QCOMPARE(label->text(), QStringLiteral("QRコードを作れません"));
            }
        }
    }

    // Each code is drawn sharp at six pixels a module, named for a screen reader, beside its
    // address, which can be selected but not changed; コピー, clicked or pressed, puts that address
    // on the clipboard.
    void listeningShowsCodesAndCopies() {
        WebLinkFixture f;
        f.web.Set(TState::Listening, {kLan, kLoopback});
        QVERIFY(f.OpenWindow() != nullptr);
        const QList<QLabel*> codes = f.Codes();
        const QList<QLineEdit*> addresses = f.All<QLineEdit>("address");
        const QList<QPushButton*> copies = f.All<QPushButton>("copy");
        QCOMPARE(codes.size(), 2);
        QCOMPARE(copies.size(), 2);
        for (qsizetype i = 0; i < codes.size(); ++i) {
            const QString& address = f.web.addresses[i];
            QVERIFY(ShowsCode(codes[i]->pixmap().toImage(), Encode(address),
                              TWebLinkWindow::kModulePixels));
            QCOMPARE(QAccessible::queryAccessibleInterface(codes[i])->text(QAccessible::Name),
                     QStringLiteral("QRコード"));
            QCOMPARE(addresses[i]->text(), address);
            QVERIFY(addresses[i]->isReadOnly());
            QVERIFY2(addresses[i]->width() > addresses[i]->fontMetrics().horizontalAdvance(address),
                     "the whole address shows");
            QTRY_VERIFY2(codes[i]->visibleRegion() == QRegion(codes[i]->rect()),
                         "the whole code shows");
            QCOMPARE(QAccessible::queryAccessibleInterface(copies[i])->text(QAccessible::Name),
                     QStringLiteral("アドレスをコピー"));
        }
        const QString screenshot = QDir::temp().filePath(QStringLiteral("pavrelo-web-link.png"));
        QVERIFY(f.window->grab().save(screenshot));
        qInfo("screenshot: %s", qPrintable(screenshot));

        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(copies[1], Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), kLoopback);
        copies[0]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(copies[0], Qt::Key_Space);
        QCOMPARE(QGuiApplication::clipboard()->text(), kLan);
    }

    // A closed window asks for nothing, however the server changes; it shows the server as it is
    // when it opens again, and follows it while open.
    void codesAreAskedOnlyWhileShown() {
        WebLinkFixture f;
        f.web.Set(TState::Listening, {kLan});
        QCOMPARE(f.web.qrCodesAsked, 0);
        QVERIFY(f.OpenWindow() != nullptr);
        QCOMPARE(f.web.qrCodesAsked, 1);
        QTest::keyClick(f.window, Qt::Key_Escape);
        QVERIFY(!f.presence.IsOpen());
        f.web.Set(TState::Listening, {kLan, kLoopback});
        f.web.Set(TState::Off);
        QCOMPARE(f.web.qrCodesAsked, 1);
        QVERIFY(f.OpenWindow() != nullptr);
        QCOMPARE(f.Texts("heading"), QStringList{QStringLiteral("Webサーバーは止まっています")});
        f.web.Set(TState::Off);
        QCOMPARE(f.web.qrCodesAsked, 1);
        f.web.Set(TState::Listening, {kLan, kLoopback});
        QCOMPARE(f.web.qrCodesAsked, 3);
        QCOMPARE(f.Addresses(), (QStringList{kLan, kLoopback}));
    }

    // A server that stops listening for a reason takes its codes and addresses with it.
    void listeningToRefusedRebuilds() {
        WebLinkFixture f;
        f.web.Set(TState::Listening, {kLan, kLoopback});
        QVERIFY(f.OpenWindow() != nullptr);
        QCOMPARE(f.Codes().size(), 2);
        f.web.Set(TState::Refused, {}, kPortInUse);
        QCOMPARE(f.Texts("heading"), QStringList{QStringLiteral("Webサーバーを起動できません")});
        QCOMPARE(f.Texts("detail"), QStringList{kPortInUse});
        QVERIFY(f.All<QLabel>("qr").isEmpty());
        QVERIFY(f.All<QLineEdit>("address").isEmpty());
        QVERIFY(f.All<QPushButton>("copy").isEmpty());
        QCOMPARE(f.web.qrCodesAsked, 2);
        QVERIFY(f.presence.IsOpen());
    }
};

QTEST_MAIN(WebLinkWindowTest)
#include "WebLinkWindowTest.moc"
