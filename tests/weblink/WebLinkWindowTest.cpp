#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "model/ClockRequests.h"
#include "tests/support/ToolWindowFixture.h"
#include "tests/weblink/FakeWebSwitch.h"
#include "tests/weblink/LinkWindowReader.h"
#include "weblink/WebLinkPresence.h"
#include "weblink/WebLinkWindow.h"

using TState = TWebSwitch::TState;

namespace {

const QString kLan = QStringLiteral("http://192.168.1.20:8730/?t=3f9a1c0e5b7d24681a3c5e7f90b2d4f6");
const QString kLoopback =
    QStringLiteral("http://127.0.0.1:8730/?t=3f9a1c0e5b7d24681a3c5e7f90b2d4f6");
const QString kSixLoopback =
    QStringLiteral("http://[::1]:8730/?t=3f9a1c0e5b7d24681a3c5e7f90b2d4f6");
// More than a QR code holds.
const QString kTooLong = QStringLiteral("http://192.168.1.20:8730/?t=") + QString(3000, u'f');
const QString kPortInUse = QStringLiteral("The address 0.0.0.0:8730 is in use.");
const QString kNoModule = QStringLiteral(
    "Cannot load library /usr/lib/x86_64-linux-gnu/pavrelo/libpavrelo_webserver.so: "
    "(libqrencode.so.4: cannot open shared object file: No such file or directory)");
const QString kThisComputerOnly = QStringLiteral("このコンピューターのみ");
const QString kScan = QStringLiteral("スマートフォンやタブレットで読み取ります");
const QString kOpenHere = QStringLiteral("このコンピューターのブラウザーで開きます");
const QString kStopped = QStringLiteral("Webサーバーは止まっています");
const QString kCannotStart = QStringLiteral("Webサーバーを起動できません");

// The clock's requests as the server's switch takes them: each web option asked is noted, and
// the fake server serves, refuses a port taken, or the whole request is refused as with a dialog
// of the clock open.
class TFakeRequests : public TClockRequests {
public:
    explicit TFakeRequests(TFakeWebSwitch& web) : web_(web) {}

    TApplyResult Request(const TLaunchOptions& options) override {
        asked.append(options.web.off ? QStringLiteral("off")
                                     : QString::fromStdString(options.web.listen.value_or("")));
        if (!refusing.empty()) {
            return {false, refusing};
        }
        if (options.web.off) {
            web_.TurnOff();
            return {};
        }
        const QString where = QString::fromStdString(*options.web.listen);
        if (ParseWebAddress(*options.web.listen).value->port == takenPort) {
            const QString reason =
                QStringLiteral("the web server cannot serve on %1: in use").arg(where);
            web_.Refuse(where, reason);
            return {false, reason.toStdString()};
        }
        web_.Serve(where);
        return {};
    }
    TApplyResult Unfold() override { return {}; }
    TApplyResult CloseAudience() override { return {}; }

    // "off" or the address asked to listen on, in order.
    QStringList asked;
    std::string refusing;
    int takenPort = 0;

private:
    TFakeWebSwitch& web_;
};

struct WebLinkParts {
    TFakeWebSwitch web;
    TFakeRequests requests{web};
    TWebLinkSubject subject{web, requests};
};

// The web switch, the clock's requests, a stand-in for the main window and the window's presence
// on it.
struct WebLinkFixture : WebLinkParts, ToolWindowFixture<TWebLinkPresence>, LinkWindowReader {
    WebLinkFixture() : ToolWindowFixture(subject) {}

    QWidget* Shown() const override { return window; }

    // The server as it stands before the test: listening where given, else off.
    void Begin(const QString& listen) {
        if (listen.isEmpty()) {
            web.TurnOff();
        } else {
            web.Serve(listen);
        }
    }

    // The one reach of the switch that is checked.
    QString Checked() const {
        QStringList checked;
        for (const QRadioButton* button : window->findChildren<QRadioButton*>()) {
            if (button->isChecked()) {
                checked.append(button->objectName());
            }
        }
        return checked.size() == 1 ? checked.first() : checked.join(u',');
    }
    QSpinBox* Port() const { return Find<QSpinBox>("port"); }
    QLabel* Refusal() const { return Find<QLabel>("refusal"); }

    // A port typed as a keyboard types it, over what the field held, and Return.
    void TypePort(int port) const {
        Port()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Port(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Port(), QString::number(port));
        QTest::keyClick(Port(), Qt::Key_Return);
    }
    void Click(const QString& reach) const {
        QTest::mouseClick(Find<QRadioButton>(qPrintable(reach)), Qt::LeftButton);
    }
};

// True when the picture is the code with each module a square of the given side, not smoothed.
bool ShowsCode(const QImage& shown, const QImage& code, int side) {
    // A code image 41 pixels wide, shown with a side of 6, has to be exactly 246 pixels wide.
    if (shown.size() != code.size() * side) {
        return false;
    }
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Integer division leads each shown pixel back to its module: with a side of 6, x from
            // 0 to 5 gives module 0 and x = 6 starts module 1. Smoothing would leave greys at the
            // edges that match neither black nor white.
            if (qGray(shown.pixel(x, y)) != qGray(code.pixel(x / side, y / side))) {
                return false;
            }
        }
    }
    return true;
}

// The addresses another device can open: not this computer's own.
QStringList Reachable(const QStringList& addresses) {
    QStringList reachable;
    for (const QString& address : addresses) {
        if (!address.contains(QStringLiteral("127.0.0.1")) &&
            !address.contains(QStringLiteral("[::1]"))) {
            reachable.append(address);
        }
    }
    return reachable;
}

// Each address shown beside the code of that very address, or, for an address only this computer
// reaches, beside "このコンピューターのみ", no code ever asked for it.
void VerifyRows(const WebLinkFixture& f, const QStringList& addresses) {
    const QStringList reachable = Reachable(addresses);
    QCOMPARE(f.Addresses(), addresses);
    QCOMPARE(Reachable(f.web.codesAsked), f.web.codesAsked);
    QCOMPARE(f.All<QLabel>("qr").size(), reachable.size());
    QCOMPARE(f.Texts("thisComputerOnly"),
             QStringList(addresses.size() - reachable.size(), kThisComputerOnly));
    const QList<QLabel*> codes = f.All<QLabel>("qr");
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QImage code = Encode(reachable[i]);
        QCOMPARE(codes[i]->pixmap().isNull(), code.isNull());
        if (!code.isNull()) {
            QVERIFY(ShowsCode(codes[i]->pixmap().toImage(), code, TWebLinkWindow::kModulePixels));
            QCOMPARE(codes[i]->accessibleDescription(), reachable[i]);
        }
    }
}

}  // namespace

class WebLinkWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Both keys are tried in both states because the window holds different widgets in each, and a
    // focused field or button could take the key for itself.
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
        QTest::newRow("off")
            << TState::Off << QStringList() << QString() << kStopped
            << QStringLiteral(
                   "「このコンピューターのみ」か「ローカルネットワーク」を選ぶと起動します")
            << 0;
        QTest::newRow("refused") << TState::Refused << QStringList() << kPortInUse << kCannotStart
                                 << kPortInUse << 0;
        QTest::newRow("refused, a long reason")
            << TState::Refused << QStringList() << kNoModule << kCannotStart << kNoModule << 0;
        QTest::newRow("refused, a reason that looks like markup")
            << TState::Refused << QStringList() << QStringLiteral("<b>no</b> &amp; module")
            << kCannotStart << QStringLiteral("<b>no</b> &amp; module") << 0;
        QTest::newRow("listening on this computer only")
            << TState::Listening << QStringList{kLoopback} << QString() << kOpenHere << QString()
            << 0;
        QTest::newRow("listening on this computer only, IPv6")
            << TState::Listening << QStringList{kSixLoopback} << QString() << kOpenHere << QString()
            << 0;
        QTest::newRow("listening on the network")
            << TState::Listening << QStringList{kLan} << QString() << kScan << QString() << 1;
        QTest::newRow("listening on the network and this computer")
            << TState::Listening << QStringList{kLan, kLoopback} << QString() << kScan << QString()
            << 1;
        QTest::newRow("listening, an address too long for a code")
            << TState::Listening << QStringList{kTooLong, kLan} << QString() << kScan << QString()
            << 1;
        QTest::newRow("listening without an address")
            << TState::Listening << QStringList() << QString()
            << QStringLiteral("Webサーバーは動いています")
            << QStringLiteral("ページのアドレスがありません") << 0;
    }

    // Off and refused never ask for a QR code, which would open the server's module; listening
    // asks once for each address another device can open and shows it beside its code, and shows
    // an address only this computer reaches as text, with no code.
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
        VerifyRows(f, addresses);
        QCOMPARE(f.web.codesAsked, Reachable(addresses));
        QVERIFY2(f.window->width() <= f.window->screen()->availableGeometry().width(),
                 "the window fits the screen");
        QCOMPARE(f.All<QPushButton>("copy").size(), addresses.size());
        QCOMPARE(f.Codes().size(), codes);
        for (QLabel* label : f.All<QLabel>("qr") + f.All<QLabel>("thisComputerOnly")) {
            QVERIFY(label->isVisible());
            if (label->objectName() == QStringLiteral("qr") && label->pixmap().isNull()) {
                QCOMPARE(label->text(), QStringLiteral("QRコードを作れません"));
            }
        }
        QVERIFY(f.requests.asked.isEmpty());
    }

    // Each code is drawn sharp at six pixels a module, named for a screen reader, beside its
    // address, which can be selected but not changed; コピー, clicked or pressed, puts that address
    // on the clipboard, this computer's address as well.
    void listeningShowsCodesAndCopies() {
        WebLinkFixture f;
        f.web.Set(TState::Listening, {kLan, kLoopback});
        QVERIFY(f.OpenWindow() != nullptr);
        const QList<QLabel*> codes = f.Codes();
        const QList<QLineEdit*> addresses = f.All<QLineEdit>("address");
        const QList<QPushButton*> copies = f.All<QPushButton>("copy");
        QCOMPARE(codes.size(), 1);
        QCOMPARE(copies.size(), 2);
        QVERIFY(
            ShowsCode(codes[0]->pixmap().toImage(), Encode(kLan), TWebLinkWindow::kModulePixels));
        QCOMPARE(QAccessible::queryAccessibleInterface(codes[0])->text(QAccessible::Name),
                 QStringLiteral("QRコード"));
        QTRY_VERIFY2(codes[0]->visibleRegion() == QRegion(codes[0]->rect()),
                     "the whole code shows");
        for (qsizetype i = 0; i < addresses.size(); ++i) {
            const QString& address = f.web.addresses[i];
            QCOMPARE(addresses[i]->text(), address);
            QVERIFY(addresses[i]->isReadOnly());
            QVERIFY2(addresses[i]->width() > addresses[i]->fontMetrics().horizontalAdvance(address),
                     "the whole address shows");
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
        QVERIFY(f.web.codesAsked.isEmpty());
        QVERIFY(f.OpenWindow() != nullptr);
        QCOMPARE(f.web.codesAsked, QStringList{kLan});
        QTest::keyClick(f.window, Qt::Key_Escape);
        QVERIFY(!f.presence.IsOpen());
        f.web.Set(TState::Listening, {kLan, kLoopback});
        f.web.Set(TState::Off);
        QCOMPARE(f.web.codesAsked.size(), 1);
        QVERIFY(f.OpenWindow() != nullptr);
        QCOMPARE(f.Texts("heading"), QStringList{kStopped});
        f.web.Set(TState::Off);
        QCOMPARE(f.web.codesAsked.size(), 1);
        f.web.Set(TState::Listening, {kLan, kLoopback});
        QCOMPARE(f.web.codesAsked, (QStringList{kLan, kLan}));
        QCOMPARE(f.Addresses(), (QStringList{kLan, kLoopback}));
    }

    // A server that stops listening for a reason takes its codes and addresses with it.
    void listeningToRefusedRebuilds() {
        WebLinkFixture f;
        f.web.Set(TState::Listening, {kLan, kLoopback});
        QVERIFY(f.OpenWindow() != nullptr);
        QCOMPARE(f.Codes().size(), 1);
        f.web.Set(TState::Refused, {}, kPortInUse);
        QCOMPARE(f.Texts("heading"), QStringList{kCannotStart});
        QCOMPARE(f.Texts("detail"), QStringList{kPortInUse});
        QVERIFY(f.All<QLabel>("qr").isEmpty());
        QVERIFY(f.All<QLabel>("thisComputerOnly").isEmpty());
        QVERIFY(f.All<QLineEdit>("address").isEmpty());
        QVERIFY(f.All<QPushButton>("copy").isEmpty());
        QCOMPARE(f.web.codesAsked.size(), 1);
        QVERIFY(f.presence.IsOpen());
    }

    // The switch's three reaches and its port, short and in the window's words, the port within
    // what a user's program may listen on.
    void switchHasItsReachesAndPort() {
        WebLinkFixture f;
        f.web.TurnOff();
        QVERIFY(f.OpenWindow() != nullptr);
        QCOMPARE(f.Find<QRadioButton>("off")->text(), QStringLiteral("停止"));
        QCOMPARE(f.Find<QRadioButton>("thisComputer")->text(), kThisComputerOnly);
        QCOMPARE(f.Find<QRadioButton>("localNetwork")->text(),
                 QStringLiteral("ローカルネットワーク"));
        QCOMPARE(f.Checked(), QStringLiteral("off"));
        QCOMPARE(f.Port()->minimum(), 1024);
        QCOMPARE(f.Port()->maximum(), 65535);
        QCOMPARE(f.Port()->value(), 8730);
        QCOMPARE(QAccessible::queryAccessibleInterface(f.Port())->text(QAccessible::Name),
                 QStringLiteral("ポート"));
        QVERIFY(f.Refusal()->isHidden());
    }

    void switchAppliesThroughTheRequests_data() {
        QTest::addColumn<QString>("before");  // where the server listens; empty: off
        QTest::addColumn<int>("port");        // typed first; 0: none
        QTest::addColumn<QString>("reach");   // clicked then; empty: none
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<int>("shownPort");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("heading");
        const QString view =
            QStringLiteral("/?t=") + QString::fromLatin1(TFakeWebSwitch::kViewToken);
        const auto page = [&view](const char* origin) {
            return QString::fromLatin1(origin) + view;
        };
        QTest::newRow("off to this computer")
            << QString() << 0 << "thisComputer" << QStringList{"127.0.0.1:8730"} << "thisComputer"
            << 8730 << QStringList{page("http://127.0.0.1:8730")} << kOpenHere;
        QTest::newRow("off to the local network")
            << QString() << 0 << "localNetwork" << QStringList{"0.0.0.0:8730"} << "localNetwork"
            << 8730 << QStringList{page("http://192.168.1.20:8730"), page("http://127.0.0.1:8730")}
            << kScan;
        QTest::newRow("this computer to the local network")
            << "127.0.0.1:8731" << 0 << "localNetwork" << QStringList{"0.0.0.0:8731"}
            << "localNetwork" << 8731
            << QStringList{page("http://192.168.1.20:8731"), page("http://127.0.0.1:8731")}
            << kScan;
        QTest::newRow("the local network to this computer")
            << "0.0.0.0:8731" << 0 << "thisComputer" << QStringList{"127.0.0.1:8731"}
            << "thisComputer" << 8731 << QStringList{page("http://127.0.0.1:8731")} << kOpenHere;
        QTest::newRow("the local network off") << "0.0.0.0:8730" << 0 << "off" << QStringList{"off"}
                                               << "off" << 8730 << QStringList() << kStopped;
        QTest::newRow("this computer off") << "127.0.0.1:8730" << 0 << "off" << QStringList{"off"}
                                           << "off" << 8730 << QStringList() << kStopped;
        QTest::newRow("a port on the local network")
            << "0.0.0.0:8730" << 9000 << QString() << QStringList{"0.0.0.0:9000"} << "localNetwork"
            << 9000 << QStringList{page("http://192.168.1.20:9000"), page("http://127.0.0.1:9000")}
            << kScan;
        QTest::newRow("a port on this computer")
            << "127.0.0.1:8730" << 8731 << QString() << QStringList{"127.0.0.1:8731"}
            << "thisComputer" << 8731 << QStringList{page("http://127.0.0.1:8731")} << kOpenHere;
        QTest::newRow("a port keeps a single address")
            << "192.168.1.20:8730" << 8740 << QString() << QStringList{"192.168.1.20:8740"}
            << "localNetwork" << 8740 << QStringList{page("http://192.168.1.20:8740")} << kScan;
        QTest::newRow("a port while off waits for the server to be turned on")
            << QString() << 9000 << "thisComputer" << QStringList{"127.0.0.1:9000"}
            << "thisComputer" << 9000 << QStringList{page("http://127.0.0.1:9000")} << kOpenHere;
        QTest::newRow("a port below 1024 is not taken")
            << "0.0.0.0:8730" << 80 << QString() << QStringList() << "localNetwork" << 8730
            << QStringList{page("http://192.168.1.20:8730"), page("http://127.0.0.1:8730")}
            << kScan;
        QTest::newRow("the same reach again asks nothing")
            << "0.0.0.0:8730" << 0 << "localNetwork" << QStringList() << "localNetwork" << 8730
            << QStringList{page("http://192.168.1.20:8730"), page("http://127.0.0.1:8730")}
            << kScan;
    }

    // Each change is asked of the clock as --web ADDRESS:PORT or --no-web would ask it, and the
    // window shows what the server then does: the local network's page as a code of that very
    // address, this computer's as text alone.
    void switchAppliesThroughTheRequests() {
        QFETCH(QString, before);
        QFETCH(int, port);
        QFETCH(QString, reach);
        QFETCH(QStringList, addresses);
        QFETCH(QString, heading);
        WebLinkFixture f;
        f.Begin(before);
        QVERIFY(f.OpenWindow() != nullptr);
        f.web.codesAsked.clear();
        if (port != 0) {
            f.TypePort(port);
        }
        if (!reach.isEmpty()) {
            f.Click(reach);
        }
        QTEST(f.requests.asked, "asked");
        QTEST(f.Checked(), "checked");
        QTEST(f.Port()->value(), "shownPort");
        QCOMPARE(f.Texts("heading"), QStringList{heading});
        VerifyRows(f, addresses);
        QVERIFY(f.Refusal()->isHidden());
    }

    void switchFollowsTheServer_data() {
        QTest::addColumn<QString>("listen");  // empty: turned off
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<int>("shownPort");
        QTest::newRow("this computer") << "127.0.0.1:9100" << false << "thisComputer" << 9100;
        QTest::newRow("this computer, IPv6") << "[::1]:9101" << false << "thisComputer" << 9101;
        QTest::newRow("the local network") << "0.0.0.0:8740" << false << "localNetwork" << 8740;
        QTest::newRow("one address of the network")
            << "192.168.1.20:8741" << false << "localNetwork" << 8741;
        QTest::newRow("refused on the local network")
            << "0.0.0.0:8750" << true << "localNetwork" << 8750;
        QTest::newRow("refused on this computer")
            << "127.0.0.1:8751" << true << "thisComputer" << 8751;
        QTest::newRow("turned off, the port kept for the next time")
            << QString() << false << "off" << 8799;
    }

    // Turned on, moved or off from elsewhere (a later start, the bus), the switch shows it, and
    // asks nothing of the clock in doing so.
    void switchFollowsTheServer() {
        QFETCH(QString, listen);
        QFETCH(bool, refused);
        WebLinkFixture f;
        f.web.Serve(QStringLiteral("0.0.0.0:8799"));
        QVERIFY(f.OpenWindow() != nullptr);
        QCOMPARE(f.Checked(), QStringLiteral("localNetwork"));
        if (listen.isEmpty()) {
            f.web.TurnOff();
        } else if (refused) {
            f.web.Refuse(listen, kPortInUse);
        } else {
            f.web.Serve(listen);
        }
        QTEST(f.Checked(), "checked");
        QTEST(f.Port()->value(), "shownPort");
        QVERIFY(f.requests.asked.isEmpty());
        if (refused) {
            QCOMPARE(f.Texts("detail"), QStringList{kPortInUse});
        }
    }

    void refusalsAreShown_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("reach");
        QTest::addColumn<int>("takenPort");
        QTest::addColumn<QString>("refusing");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("line");
        const QString inUse = QStringLiteral("the web server cannot serve on %1: in use");
        QTest::newRow("a port taken on this computer")
            << QString() << "thisComputer" << 8730 << QString() << "thisComputer" << kCannotStart
            << inUse.arg(QStringLiteral("127.0.0.1:8730")) << QString();
        QTest::newRow("a port taken on the local network")
            << "127.0.0.1:8730"
            << "localNetwork" << 8730 << QString() << "localNetwork" << kCannotStart
            << inUse.arg(QStringLiteral("0.0.0.0:8730")) << QString();
        QTest::newRow("a dialog of the clock open")
            << "0.0.0.0:8730"
            << "off" << 0 << QString::fromLatin1(TClockRequests::kDialogOpen) << "localNetwork"
            << kScan << QString()
            << QStringLiteral("切り替えられません: a dialog of the clock is open");
        QTest::newRow("the settings not written")
            << QString() << "localNetwork" << 0
            << "the web server's settings cannot be written: Permission denied"
            << "off" << kStopped
            << QStringLiteral(
                   "「このコンピューターのみ」か「ローカルネットワーク」を選ぶと起動します")
            << QStringLiteral(
                   "切り替えられません: the web server's settings cannot be written: Permission "
                   "denied");
    }

    // A server that cannot listen says why where its addresses would be, the switch on what was
    // asked, as the settings keep it; a request refused whole is said beneath the switch, which
    // goes back to the server as it stands. The next change that goes through clears the line,
    // and the same reach asked again after a refused listen is tried again.
    void refusalsAreShown() {
        QFETCH(QString, before);
        QFETCH(QString, reach);
        QFETCH(int, takenPort);
        QFETCH(QString, refusing);
        QFETCH(QString, heading);
        QFETCH(QString, detail);
        QFETCH(QString, line);
        WebLinkFixture f;
        f.Begin(before);
        QVERIFY(f.OpenWindow() != nullptr);
        f.requests.takenPort = takenPort;
        f.requests.refusing = refusing.toStdString();
        f.Click(reach);
        QTEST(f.Checked(), "checked");
        QCOMPARE(f.Texts("heading"), QStringList{heading});
        QCOMPARE(f.Texts("detail"), detail.isEmpty() ? QStringList() : QStringList{detail});
        QCOMPARE(f.Refusal()->isVisible(), !line.isEmpty());
        QCOMPARE(f.Refusal()->text(), line);

        f.requests.takenPort = 0;
        f.requests.refusing.clear();
        f.requests.asked.clear();
        f.Click(reach);
        QCOMPARE(f.requests.asked.size(), 1);
        QCOMPARE(f.Checked(), reach);
        QVERIFY(f.Refusal()->isHidden());
        QVERIFY(f.Texts("detail").isEmpty() || reach == QStringLiteral("off"));
    }
};

QTEST_MAIN(WebLinkWindowTest)
#include "WebLinkWindowTest.moc"
