#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QUrl>
#include <QtTest>

#include "tests/weblink/FakeWebSwitch.h"
#include "tests/weblink/LinkWindowReader.h"
#include "weblink/AddressRows.h"
#include "weblink/ControlLinkPresence.h"

using TState = TWebSwitch::TState;

namespace {

const QString kControl = QString::fromLatin1(TFakeWebSwitch::kControlToken);
const QString kView = QString::fromLatin1(TFakeWebSwitch::kViewToken);
const QString kStopped = QStringLiteral("Webサーバーは止まっています");

// Every message the program writes while a test runs.
QStringList messages;

void Keep(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& text) {
    messages.append(text);
}

// The switch, the operator's window that asks for the control page's address, on the screen the
// test puts it, and the presence that opens the address's window over it.
struct ControlLinkFixture : LinkWindowReader {
    ControlLinkFixture() { asking.resize(400, 300); }

    // The operator's window shown on the screen, then the address's window opened over it; null
    // if it did not come up active.
    TControlLinkWindow* OpenFrom(int screen) {
        QScreen* on = QGuiApplication::screens().at(screen);
        asking.setScreen(on);
        asking.move(on->availableGeometry().center() - QPoint(200, 150));
        asking.show();
        if (!QTest::qWaitForWindowExposed(&asking)) {
            return nullptr;
        }
        presence.OpenOver(&asking);
        TControlLinkWindow* window = presence.Window();
        if (window == nullptr ||
            !QTest::qWaitFor([window] { return QApplication::activeWindow() == window; })) {
            return nullptr;
        }
        return window;
    }

    QWidget* Shown() const override { return presence.Window(); }

    TFakeWebSwitch web;
    QWidget asking;
    TControlLinkPresence presence{web};
};

// Whether the token is in the address's fragment and nowhere before it: a browser sends no
// fragment, so the token never reaches a request line or a log.
bool TokenOnlyInFragment(const QString& address, const QString& token) {
    const QUrl url(address);
    const qsizetype hash = address.indexOf(u'#');
    return url.isValid() && url.path() == QStringLiteral("/control") && !url.hasQuery() &&
           url.fragment() == QStringLiteral("t=") + token && hash > 0 &&
           !address.left(hash).contains(token);
}

}  // namespace

class ControlLinkWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        messages.clear();
        qInstallMessageHandler(Keep);
    }
    void cleanup() {
        qInstallMessageHandler(nullptr);
        for (const QString& message : std::as_const(messages)) {
            QVERIFY2(!message.contains(kControl), "no message holds the control token");
        }
    }

    // Made the first time it is asked for, titled and headed 操作用QRコード, with what reading the
    // code gives; Escape closes it, and it is kept for the next time.
    void madeOnDemandAndSaysWhatItGives() {
        ControlLinkFixture f;
        f.web.Serve(QStringLiteral("0.0.0.0:8730"));
        QVERIFY(f.presence.Window() == nullptr);
        QVERIFY(!f.presence.IsOpen());
        TControlLinkWindow* window = f.OpenFrom(0);
        QVERIFY(window != nullptr);
        QCOMPARE(window->windowTitle(), QStringLiteral("操作用QRコード"));
        QCOMPARE(f.Texts("title"), QStringList{QStringLiteral("操作用QRコード")});
        QCOMPARE(f.Texts("warning"),
                 QStringList{QStringLiteral("このコードを読み取ると時計を操作できます")});
        QVERIFY2(window->parent() == nullptr, "a window of its own, not in the asking one");
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!f.presence.IsOpen());
        QCOMPARE(f.OpenFrom(0), window);
        f.presence.Close();
        QVERIFY(!f.presence.IsOpen());
    }

    void opensOnTheAskingWindowsScreen_data() {
        QTest::addColumn<QList<int>>("screens");
        QTest::newRow("the first screen") << QList<int>{0};
        QTest::newRow("the second screen") << QList<int>{1};
        QTest::newRow("the first, then the second") << QList<int>{0, 1};
        QTest::newRow("the second, then the first") << QList<int>{1, 0};
    }

    // It comes up over the window that asked, wholly on that window's screen, each time it is
    // opened, never left where a new window would go, which may be the room's display.
    void opensOnTheAskingWindowsScreen() {
        QFETCH(QList<int>, screens);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        ControlLinkFixture f;
        f.web.Serve(QStringLiteral("0.0.0.0:8730"));
        for (const int screen : screens) {
            f.presence.Close();
            TControlLinkWindow* window = f.OpenFrom(screen);
            QVERIFY(window != nullptr);
            QScreen* asked = QGuiApplication::screens().at(screen);
            QTRY_COMPARE(window->screen(), asked);
            QVERIFY2(asked->availableGeometry().contains(window->frameGeometry()),
                     "wholly on the asking window's screen");
            QVERIFY2(window->frameGeometry().contains(f.asking.frameGeometry().center()),
                     "over the asking window");
        }
    }

    void addressesShown_data() {
        QTest::addColumn<QString>("listen");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<int>("codes");
        QTest::addColumn<QString>("heading");
        const QString control = QStringLiteral("/control#t=") + kControl;
        const QString read = QStringLiteral("操作するスマートフォンで読み取ります");
        const QString here = QStringLiteral("このコンピューターのブラウザーで開きます");
        QTest::newRow("this computer only")
            << "127.0.0.1:8730" << QStringList{"http://127.0.0.1:8730" + control} << 0 << here;
        QTest::newRow("this computer only, IPv6")
            << "[::1]:8731" << QStringList{"http://[::1]:8731" + control} << 0 << here;
        QTest::newRow("the local network")
            << "0.0.0.0:8730"
            << QStringList{"http://192.168.1.20:8730" + control, "http://127.0.0.1:8730" + control}
            << 1 << read;
        QTest::newRow("one address of the network")
            << "192.168.1.20:9000" << QStringList{"http://192.168.1.20:9000" + control} << 1
            << read;
    }

    // The control page's addresses and never the page's: the token after "#" alone, each
    // another device can open as a code of that very address, this computer's as text alone.
    void addressesShown() {
        QFETCH(QString, listen);
        QFETCH(QStringList, addresses);
        ControlLinkFixture f;
        f.web.Serve(listen);
        QVERIFY(f.OpenFrom(0) != nullptr);
        QCOMPARE(f.Addresses(), addresses);
        QTEST(int(f.Codes().size()), "codes");
        QTEST(f.Texts("heading").value(0), "heading");
        QStringList reachable;
        for (const QString& address : addresses) {
            QVERIFY2(TokenOnlyInFragment(address, kControl), qPrintable(address));
            if (!TAddressRows::ThisComputerOnly(address)) {
                reachable.append(address);
            }
        }
        QCOMPARE(f.web.codesAsked, reachable);
        QCOMPARE(f.Texts("thisComputerOnly"),
                 QStringList(addresses.size() - reachable.size(),
                             QStringLiteral("このコンピューターのみ")));
        for (const QString& shown : f.Addresses() + f.web.codesAsked) {
            QVERIFY2(!shown.contains(kView), "no page address");
        }
    }

    // It follows the server: off or refused it says so, and asks for no code; it shows the
    // addresses once the server listens, and nothing of them once it stops.
    void followsTheServer() {
        ControlLinkFixture f;
        f.web.TurnOff();
        QVERIFY(f.OpenFrom(0) != nullptr);
        QCOMPARE(f.Texts("heading"), QStringList{kStopped});
        QCOMPARE(f.Texts("detail"),
                 QStringList{QStringLiteral("Web表示のウィンドウ (F6) で起動します")});
        QVERIFY(f.Addresses().isEmpty());
        f.web.Serve(QStringLiteral("0.0.0.0:8730"));
        QCOMPARE(f.Addresses().size(), 2);
        QCOMPARE(f.Codes().size(), 1);
        const QString reason =
            QStringLiteral("the web server cannot serve on 0.0.0.0:8730: in use");
        f.web.Refuse(QStringLiteral("0.0.0.0:8730"), reason);
        QCOMPARE(f.Texts("heading"), QStringList{QStringLiteral("Webサーバーを起動できません")});
        QCOMPARE(f.Texts("detail"), QStringList{reason});
        QVERIFY(f.Addresses().isEmpty());
        QCOMPARE(f.Codes().size(), 0);
        f.presence.Close();
        f.web.Serve(QStringLiteral("0.0.0.0:8731"));
        QCOMPARE(f.web.codesAsked.size(), 1);
    }
};

QTEST_MAIN(ControlLinkWindowTest)
#include "ControlLinkWindowTest.moc"
