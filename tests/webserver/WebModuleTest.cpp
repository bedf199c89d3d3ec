/*
 * Loads the built web module at run time and drives a server through the one function it exports,
 * with a fake clock behind it. A second test looks up internal names to check that they stay
 * hidden.
 */
#include <QLibrary>
#include <QtTest>

#include <memory>

#include "FakeWebHost.h"
#include "HttpExchange.h"
#include "webapi/WebServer.h"

namespace {

const QString kView = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kControl = QStringLiteral("fedcba9876543210fedcba9876543210");

}  // namespace

// The module as the clock opens it: by its path, through its one exported function.
class WebModuleTest : public QObject {
    Q_OBJECT

private slots:
    void servesThroughItsExportedFunction();
    void exportsNothingElse_data();
    void exportsNothingElse();
};

void WebModuleTest::servesThroughItsExportedFunction() {
    QLibrary module(QStringLiteral(PAVRELO_WEB_MODULE));
    // resolve loads the module if need be and gives null when that fails, with the reason in
    // errorString. The cast is unchecked, so the exported function has to keep the signature of
    // TCreateWebServer.
    const auto create = reinterpret_cast<TCreateWebServer>(module.resolve(kCreateWebServerSymbol));
    QVERIFY2(create != nullptr, qPrintable(module.errorString()));
    TFakeWebHost host;
    // Declared after the host and the module, so the server is destroyed first, while both are
    // still there.
    const std::unique_ptr<TWebServer> server(create(&host));
    QCOMPARE(server->Listen("127.0.0.1", 0, kView, kControl), QString());
    const QUrl page(server->PageAddresses().value(0));
    const quint16 port = static_cast<quint16>(page.port());
    const THttpAnswer answer = Exchange(port, HttpRequest("GET", "/?t=" + kView.toUtf8()));
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.body.startsWith("<!DOCTYPE html>"));
    const THttpAnswer applied = Exchange(
        port, HttpRequest("POST", "/api/apply", {{"Authorization", "Bearer " + kControl.toUtf8()}},
                          R"(["--next"])"));
    QCOMPARE(applied.status, 200);
    QCOMPARE(host.applied, QList<QStringList>{{"--next"}});
    QVERIFY(!server->QrCode(page.toString()).isNull());
}

void WebModuleTest::exportsNothingElse_data() {
    QTest::addColumn<QByteArray>("symbol");
    // These are mangled names, which spell out the parameter types: when a signature changes, its
    // row has to follow.
    QTest::newRow("the server's own code")
        << QByteArray("_ZN10TWebFacade6ListenERK7QStringtS2_S2_");
    QTest::newRow("the core linked in")
        << QByteArray("_Z9SameTokenSt17basic_string_viewIcSt11char_traitsIcEES2_");
}

void WebModuleTest::exportsNothingElse() {
    QFETCH(QByteArray, symbol);
    QLibrary module(QStringLiteral(PAVRELO_WEB_MODULE));
    QVERIFY(module.load());
    // Shows that lookups in this module work, so that the null below means a hidden symbol and not
    // a failed load.
    QVERIFY(module.resolve(kCreateWebServerSymbol) != nullptr);
    QCOMPARE(reinterpret_cast<void*>(module.resolve(symbol.constData())), nullptr);
}

QTEST_MAIN(WebModuleTest)
#include "WebModuleTest.moc"
