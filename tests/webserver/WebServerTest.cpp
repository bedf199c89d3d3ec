/*
 * Drives a TWebFacade over real sockets and checks what clients get back: pages and scripts, token
 * checks, the apply call, viewers on WebSockets, limits on size, time and connections, and
 * listening and closing. A test builds a server of its own, mostly through TServed, talks to it
 * with Exchange or a viewer client, then compares the answer, the fake host's record and the
 * server's counts. The server works on its own thread while the fake host answers on the test's
 * thread, so an apply finishes only while the test runs its event loop, and published statuses and
 * counts are polled with the QTRY macros. A function ending in _data fills the table whose rows
 * the function of the same base name runs through.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <sys/resource.h>

#include <functional>
#include <memory>

#include "FakeWebHost.h"
#include "HttpExchange.h"
#include "RawViewer.h"
#include "UnreadingClient.h"
#include "ViewerClient.h"
#include "webserver/PageAssets.h"
#include "webserver/WebFacade.h"

namespace {

// The view token opens the page, the status and the viewers' socket; the control token is for
// apply and the operator's reading. Both must be 32 lowercase hexadecimal digits and differ from
// each other, or Listen refuses them. They contain letters, so the rows that put a token in
// capitals really change it.
const QString kView = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kControl = QStringLiteral("fedcba9876543210fedcba9876543210");
// Well formed as a token but handed to no server at the start, so a refusal of it is for its value
// and not its shape. The tests that change tokens later make it the new one.
const QString kOther = QStringLiteral("00112233445566778899aabbccddeeff");
// An upper bound, not a delay: the polling waits return as soon as their condition holds, so a
// generous value costs time only when a test fails.
constexpr int kWaitMs = 10'000;

QByteArray Bytes(const QString& text) {
    return text.toUtf8();
}

// Compact output has no line breaks or padding. A value that is neither an array nor an object
// comes out as an empty object, since toObject gives that for any other kind.
QByteArray Json(const QJsonValue& value) {
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// The numbers agree with one another, so results can be worked out by hand: 2580 seconds remaining
// is the span 00:43:00, elapsed counts up by 1 and remaining down by 1, and the offset of
// 32,400,000 ms is nine hours. Tests that compare whole objects rely on the viewer receiving
// exactly these fields.
QJsonObject StatusWith(const QString& caption, qint64 anchorMs = 1'797'328'800'000) {
    return {{"state", "running"},    {"style", "normal"},         {"caption", caption},
            {"showsElapsed", false}, {"anchorMs", anchorMs},      {"elapsedSeconds", 120},
            {"elapsedStep", 1},      {"remainingSeconds", 2580},  {"remainingStep", -1},
            {"span", "00:43:00"},    {"utcOffsetMs", 32'400'000}, {"flash", 0}};
}

// A WebSocket handshake to the path, by hand.
QByteArray Handshake(const QByteArray& target, const QByteArray& method = "GET") {
    // Valid in every field, so a refusal comes from the target, its token or the method. The
    // method can be changed because a HEAD with the same fields must not be upgraded.
    return HttpRequest(method, target,
                       {{"Upgrade", "websocket"},
                        {"Connection", "Upgrade"},
                        {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
                        {"Sec-WebSocket-Version", "13"}});
}

// A server listening on loopback, with the fake clock behind it.
struct TServed {
    // The default member values are set before this body runs, so what it assigns to refusal and
    // port stands. A refused Listen does not stop the construction: refusal then holds the reason
    // and port stays 0, so a test that depends on listening can check refusal first.
    explicit TServed(const TWebLimits& limits = {},
                     const std::function<void(TWebFacade&)>& beforeListening = {})
        : server(&host, limits) {
        // Runs while the server exists but does not listen yet, so a setting made here is in place
        // before the first connection can arrive.
        if (beforeListening) {
            beforeListening(server);
        }
        // Port 0 lets the system pick a free one, so tests do not collide with each other or with
        // other programs. Listen returns only a refusal, empty on success, which is why the port
        // is read back from the page's address below.
        refusal = server.Listen("127.0.0.1", 0, kView, kControl);
        const QStringList pages = server.PageAddresses();
        port = pages.isEmpty() ? 0 : static_cast<quint16>(QUrl(pages.first()).port());
    }

    // Declared before the server because the server is given its address: members are built in
    // this order and destroyed in reverse, so the host outlives the server that calls it.
    TFakeWebHost host;
    TWebFacade server;
    QString refusal;
    quint16 port = 0;
};

// The request on a connection of its own gets the status, whole, before the connection
// closes; a refused request applies nothing.
void ExpectAnswer(const QByteArray& request, int status) {
    // A failed check here returns from this helper only, not from the test that called it. Callers
    // should therefore have nothing left to do after the call that depends on its success.
    TServed served;
    const THttpAnswer answer = Exchange(served.port, request);
    QVERIFY(answer.closed);
    QCOMPARE(answer.status, status);
    // Compares the announced length with the bytes received, so an answer cut off by an early
    // close fails even when its status line arrived.
    QCOMPARE(answer.headers.value("content-length").toLongLong(), answer.body.size());
    // A 200 is left out because some of the requests are applies that succeed, and those do reach
    // the host.
    if (status != 200) {
        QVERIFY(served.host.applied.isEmpty());
    }
}

// Short enough that a test can wait for the deadline itself. Requests meant to succeed under it
// have to be whole and answered within the 300 ms.
TWebLimits ShortTimeout() {
    TWebLimits limits;
    limits.requestTimeout = std::chrono::milliseconds(300);
    return limits;
}

}  // namespace

// Qt Test calls the private slots in the order they are declared, and a slot with a _data partner
// once for each row. The tests share no server or host, so a row can be run alone and a slot can
// be moved without touching its neighbours.
class WebServerTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void headCarriesNoContent_data();
    void headCarriesNoContent();
    void headUpgradeCarriesNoContent();
    void refusedHeadCarriesNoContent_data();
    void refusedHeadCarriesNoContent();
    void pageIsTheModulesPage();
    void controlPageHoldsNoSecret();
    void statusForTheControlBearer();
    void operatorsViewer_data();
    void operatorsViewer();
    void modulesAreServedAsScripts_data();
    void modulesAreServedAsScripts();
    void statusRunsOnFromTheAnchor();
    void apply_data();
    void apply();
    void applyAnsweredAfterTheClientLeft();
    void halfClosedClientIsAnswered_data();
    void halfClosedClientIsAnswered();
    void unansweredApplyEndsAtTheDeadline_data();
    void unansweredApplyEndsAtTheDeadline();
    void appliesWaitingAreBounded();
    void viewersGetEveryStatus();
    void pingIsAnsweredWithTheClock_data();
    void pingIsAnsweredWithTheClock();
    void misbehavingViewerIsClosed_data();
    void misbehavingViewerIsClosed();
    void protocolPingsCountAsMessages();
    void handshakeRefusals_data();
    void handshakeRefusals();
    void viewerWithoutTheTokenNeverConnects_data();
    void viewerWithoutTheTokenNeverConnects();
    void newViewTokenDropsViewers();
    void newControlTokenKeepsViewers();
    void headAtTheLimit_data();
    void headAtTheLimit();
    void fieldsPastTheLimitAreAnswered();
    void malformedRequestsAreAnswered_data();
    void malformedRequestsAreAnswered();
    void bodyAtTheLimit_data();
    void bodyAtTheLimit();
    void unfinishedRequestIsClosed_data();
    void unfinishedRequestIsClosed();
    void viewerOutlivesTheRequestTimeout();
    void connectionsAreCountedUntilGone();
    void fullPoolMakesWayForOldestWaiting();
    void poolKeepsRoomForTheControlToken_data();
    void poolKeepsRoomForTheControlToken();
    void connectionsPerAddress_data();
    void connectionsPerAddress();
    void stalledViewerIsDropped();
    void quietViewerIsPinged_data();
    void quietViewerIsPinged();
    void listenRefusals_data();
    void listenRefusals();
    void listeningReplacesTheEarlier();
    void listeningRaisesTheOpenFileLimit();
    void pageAddresses();
    void closeDropsEveryone();
};

// The status tells how far a request got. 401 means the token was not accepted, 503 on the status
// address means it was accepted but nothing has been published yet, and 404 means no such address
// for that method, even where the token is right.
void WebServerTest::answers_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");

    const QByteArray view = Bytes(kView);
    const QByteArray control = Bytes(kControl);
    const QByteArray apply = R"(["--limit","0:45"])";
    QTest::newRow("page") << HttpRequest("GET", "/?t=" + view) << 200;
    QTest::newRow("the operator's page") << HttpRequest("GET", "/control") << 200;
    QTest::newRow("the operator's page with a query") << HttpRequest("GET", "/control?x=1") << 200;
    QTest::newRow("near the operator's page") << HttpRequest("GET", "/control/") << 404;
    // Carries a valid control token and a valid body, so the 404 comes from the method and address
    // alone. The page takes no posts.
    QTest::newRow("post to the operator's page")
        << HttpRequest("POST", "/control", {{"Authorization", "Bearer " + control}}, apply) << 404;
    // 503 rather than 401 is the proof that the bearer was accepted, since this test publishes no
    // status. The next rows send the same request with other tokens and stop at 401.
    QTest::newRow("status for the control token as a bearer")
        << HttpRequest("GET", "/api/status", {{"Authorization", "Bearer " + control}}) << 503;
    QTest::newRow("status for the view token as a bearer")
        << HttpRequest("GET", "/api/status", {{"Authorization", "Bearer " + view}}) << 401;
    QTest::newRow("status for another bearer")
        << HttpRequest("GET", "/api/status", {{"Authorization", "Bearer " + Bytes(kOther)}}) << 401;
    // The control token counts only where it is expected: as a bearer field here, never in the
    // address, where the view token belongs.
    QTest::newRow("status with the control token in the address")
        << HttpRequest("GET", "/api/status?t=" + control) << 401;
    // A viewer gets in by the view token in the address or by an offered subprotocol. An
    // Authorization field does not open the viewers' socket, even with the right control token.
    QTest::newRow("upgrade with the control token as a bearer")
        << HttpRequest("GET", "/api/ws",
                       {{"Upgrade", "websocket"},
                        {"Connection", "Upgrade"},
                        {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
                        {"Sec-WebSocket-Version", "13"},
                        {"Authorization", "Bearer " + control}})
        << 401;
    QTest::newRow("page without a token") << HttpRequest("GET", "/") << 401;
    QTest::newRow("page with another token") << HttpRequest("GET", "/?t=" + Bytes(kOther)) << 401;
    QTest::newRow("page with the control token") << HttpRequest("GET", "/?t=" + control) << 401;
    // The token has to match whole: one digit fewer, one digit more and the same digits in
    // capitals are each refused like a wrong one.
    QTest::newRow("page with the token cut short")
        << HttpRequest("GET", "/?t=" + view.chopped(1)) << 401;
    QTest::newRow("page with the token lengthened")
        << HttpRequest("GET", "/?t=" + view + "0") << 401;
    QTest::newRow("page with the token in capitals")
        << HttpRequest("GET", "/?t=" + view.toUpper()) << 401;
    QTest::newRow("status before any publish")
        << HttpRequest("GET", "/api/status?t=" + view) << 503;
    QTest::newRow("status without a token") << HttpRequest("GET", "/api/status") << 401;
    QTest::newRow("status with another token")
        << HttpRequest("GET", "/api/status?t=" + Bytes(kOther)) << 401;
    QTest::newRow("apply without authorization")
        << HttpRequest("POST", "/api/apply", {}, apply) << 401;
    QTest::newRow("apply with the view token")
        << HttpRequest("POST", "/api/apply", {{"Authorization", "Bearer " + view}}, apply) << 401;
    QTest::newRow("apply with the token in the address")
        << HttpRequest("POST", "/api/apply?t=" + control, {}, apply) << 401;
    QTest::newRow("apply with another scheme")
        << HttpRequest("POST", "/api/apply", {{"Authorization", "Basic " + control}}, apply) << 401;
    // With a good token the complaint is about the missing upgrade, 400. The next row leaves out
    // the token too and gets 401, so the token is judged before the upgrade is.
    QTest::newRow("viewers' address without an upgrade")
        << HttpRequest("GET", "/api/ws?t=" + view) << 400;
    QTest::newRow("viewers' address without an upgrade or a token")
        << HttpRequest("GET", "/api/ws") << 401;
    QTest::newRow("upgrade without a token") << Handshake("/api/ws") << 401;
    QTest::newRow("upgrade with another token") << Handshake("/api/ws?t=" + Bytes(kOther)) << 401;
    QTest::newRow("upgrade with the control token") << Handshake("/api/ws?t=" + control) << 401;
    // An upgrade is known at the viewers' address only. These rows carry the view token that would
    // open the page or the status to a plain GET, and still get 404.
    QTest::newRow("upgrade to the page") << Handshake("/?t=" + view) << 404;
    QTest::newRow("upgrade to the status") << Handshake("/api/status?t=" + view) << 404;
    QTest::newRow("upgrade to nowhere") << Handshake("/nowhere?t=" + view) << 404;
    // The token and the handshake fields are all good; the three bytes of body are what make this
    // a 400.
    QTest::newRow("upgrade with a body")
        << HttpRequest("GET", "/api/ws?t=" + view,
                       {{"Upgrade", "websocket"},
                        {"Connection", "Upgrade"},
                        {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
                        {"Sec-WebSocket-Version", "13"}},
                       "xyz")
        << 400;
    // These carry the view token, so they would pass a token check; the path itself matches
    // nothing that is served. The answer is the same 404 as for any unknown address.
    QTest::newRow("path traversal") << HttpRequest("GET", "/../etc/passwd?t=" + view) << 404;
    QTest::newRow("encoded path traversal")
        << HttpRequest("GET", "/%2e%2e/%2e%2e/etc/passwd?t=" + view) << 404;
    QTest::newRow("traversal from the status")
        << HttpRequest("GET", "/api/status/../../etc/passwd?t=" + view) << 404;
    QTest::newRow("double slash") << HttpRequest("GET", "//etc/passwd?t=" + view) << 404;
    QTest::newRow("the page's file") << HttpRequest("GET", "/index.html?t=" + view) << 404;
    QTest::newRow("the script's file") << HttpRequest("GET", "/page.js?t=" + view) << 404;
    // Modules are served without looking at a token: a missing one here and a wrong one in the
    // next row both give 200.
    QTest::newRow("a module without a token") << HttpRequest("GET", "/js/main.js") << 200;
    QTest::newRow("a module with another token")
        << HttpRequest("GET", "/js/main.js?t=" + Bytes(kOther)) << 200;
    QTest::newRow("an unknown module") << HttpRequest("GET", "/js/other.js") << 404;
    QTest::newRow("a module's folder") << HttpRequest("GET", "/js/") << 404;
    QTest::newRow("a module's source folder") << HttpRequest("GET", "/page/js/main.js") << 404;
    // If dot segments were resolved, this would become /js/main.js and be served. The 404 pins
    // that paths are compared as they were sent.
    QTest::newRow("a module by a way round") << HttpRequest("GET", "/js/../js/main.js") << 404;
    QTest::newRow("a module with an encoded slash") << HttpRequest("GET", "/js%2fmain.js") << 404;
    QTest::newRow("post to a module") << HttpRequest("POST", "/js/main.js", {}, "x") << 404;
    QTest::newRow("post to the page") << HttpRequest("POST", "/?t=" + view, {}, "x") << 404;
    QTest::newRow("get the apply address")
        << HttpRequest("GET", "/api/apply", {{"Authorization", "Bearer " + control}}) << 404;
    QTest::newRow("put to the apply address")
        << HttpRequest("PUT", "/api/apply", {{"Authorization", "Bearer " + control}}, apply) << 404;
    // A client may offer to change protocol on an ordinary request. The offer is passed over and
    // the page comes back as to any GET, instead of a refusal such as the WebSocket upgrades to
    // this address get.
    QTest::newRow("an upgrade to HTTP/2 is not made")
        << HttpRequest("GET", "/?t=" + view,
                       {{"Connection", "Upgrade, HTTP2-Settings"},
                        {"Upgrade", "h2c"},
                        {"HTTP2-Settings", "AAMAAABkAARAAAAAAAIAAAAA"}})
        << 200;
    QTest::newRow("near the viewers' address") << HttpRequest("GET", "/api/wsx?t=" + view) << 404;
    // An encoded slash is not a slash; an encoded letter is the letter.
    QTest::newRow("an encoded slash") << HttpRequest("GET", "/api%2fstatus?t=" + view) << 404;
    // Hexadecimal digits in an escape may be written in either case, so both forms of the encoded
    // slash are tried. Neither may be turned into a separator, or a request could match an address
    // that it does not spell.
    QTest::newRow("an encoded slash in capitals")
        << HttpRequest("GET", "/api%2Fstatus?t=" + view) << 404;
    QTest::newRow("an encoded slash to the viewers")
        << HttpRequest("GET", "/api%2Fws?t=" + view) << 404;
    QTest::newRow("an encoded slash before apply")
        << HttpRequest("POST", "/api%2fapply", {{"Authorization", "Bearer " + control}}, apply)
        << 404;
    // %73 is the letter s, so this is the status address after decoding. It passes the token check
    // and ends in 503 because nothing is published, which tells a decoded path from an unknown
    // one.
    QTest::newRow("an encoded letter") << HttpRequest("GET", "/api/%73tatus?t=" + view) << 503;
    QTest::newRow("an encoded slash upgrading") << Handshake("/api%2fws?t=" + view) << 404;
}

// Besides the status, this holds every row to the same set of headers, so a new kind of answer in
// the table is checked for them without further code.
void WebServerTest::answers() {
    QFETCH(QByteArray, request);
    TServed served;
    QCOMPARE(served.refusal, QString());
    const THttpAnswer answer = Exchange(served.port, request);
    // QTEST compares with the column of that name in the current row, which is why status is not
    // fetched beforehand.
    QTEST(answer.status, "status");
    QVERIFY(answer.closed);
    QCOMPARE(answer.headers.value("content-security-policy"),
             TPageAssets().ContentSecurityPolicy());
    QCOMPARE(answer.headers.value("x-content-type-options"), QByteArray("nosniff"));
    QCOMPARE(answer.headers.value("referrer-policy"), QByteArray("no-referrer"));
    QCOMPARE(answer.headers.value("cache-control"), QByteArray("no-store"));
    QCOMPARE(answer.headers.value("content-length").toLongLong(), answer.body.size());
    // A refusal for want of a token names the scheme that gets in.
    QCOMPARE(answer.headers.value("www-authenticate"),
             answer.status == 401 ? QByteArray("Bearer") : QByteArray());
    // Some rows send the control token themselves; no answer, not even a refusal, may echo it.
    QVERIFY(!answer.body.contains(Bytes(kControl)));
    // Several rows carry valid control tokens or apply bodies, but none is a complete, allowed
    // apply, so the host must never have been asked.
    QVERIFY(served.host.applied.isEmpty());
}

// The rows cover successes and refusals alike, because a HEAD must drop the content of an error
// answer just as it does that of a page.
void WebServerTest::headCarriesNoContent_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");

    const QByteArray view = Bytes(kView);
    QTest::newRow("the page") << "/?t=" + view << 200;
    // Spelled as a QByteArray because Qt Test stores a bare string literal as a QString, which
    // would not match the column's type.
    QTest::newRow("the page without a token") << QByteArray("/") << 401;
    QTest::newRow("the status before any publish") << "/api/status?t=" + view << 503;
    QTest::newRow("the viewers' address") << "/api/ws?t=" + view << 400;
    QTest::newRow("nowhere") << "/nowhere?t=" + view << 404;
    QTest::newRow("a module") << QByteArray("/js/main.js") << 200;
    QTest::newRow("an unknown module") << QByteArray("/js/other.js") << 404;
}

// The GET serves as the expected value, so the test needs no copy of the headers. Both requests go
// to the same server, with nothing published between them that could alter the answer.
void WebServerTest::headCarriesNoContent() {
    QFETCH(QByteArray, target);
    TServed served;
    const THttpAnswer got = Exchange(served.port, HttpRequest("GET", target));
    const THttpAnswer head = Exchange(served.port, HttpRequest("HEAD", target));
    QTEST(got.status, "status");
    // The same status and headers as a GET, and nothing after them.
    QVERIFY(head.closed);
    QCOMPARE(head.status, got.status);
    // Guards the comparison below: if the GET had no content either, an empty HEAD would prove
    // nothing.
    QVERIFY(!got.body.isEmpty());
    QCOMPARE(head.body, QByteArray());
    QCOMPARE(head.headers, got.headers);
    // The length still tells what a GET would have brought, although no content follows it.
    QCOMPARE(head.headers.value("content-length").toLongLong(), got.body.size());
}

// The same handshake with GET would be upgraded. With HEAD it is answered as an unknown address,
// 404, and even that refusal carries no content.
void WebServerTest::headUpgradeCarriesNoContent() {
    TServed served;
    const THttpAnswer answer =
        Exchange(served.port, Handshake("/api/ws?t=" + Bytes(kView), "HEAD"));
    QVERIFY(answer.closed);
    QCOMPARE(answer.status, 404);
    QCOMPARE(answer.body, QByteArray());
}

void WebServerTest::refusedHeadCarriesNoContent_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("status");

    // One byte past the 16 KiB limit on a body, 16 * 1024 = 16384. No body is sent; the announced
    // length alone brings the refusal.
    QTest::newRow("a length past the limit") << QByteArray("Content-Length: 16385") << 413;
    // Chunked is a known coding that gets 411, asking for a length instead, while a coding the
    // server does not know gets 501 in the next row.
    QTest::newRow("a chunked body") << QByteArray("Transfer-Encoding: chunked") << 411;
    QTest::newRow("an unknown coding") << QByteArray("Transfer-Encoding: gzip") << 501;
}

// Refused before the request is handed on, a HEAD still gets the head of the refusal alone.
void WebServerTest::refusedHeadCarriesNoContent() {
    QFETCH(QByteArray, field);
    TServed served;
    const THttpAnswer head = Exchange(
        served.port, "HEAD /?t=" + Bytes(kView) + " HTTP/1.1\r\nHost: x\r\n" + field + "\r\n\r\n");
    QVERIFY(head.closed);
    QTEST(head.status, "status");
    // The length must be above nought while the body is empty: the refusal has a text, and the
    // HEAD gets only its description.
    QVERIFY(head.headers.value("content-length").toLongLong() > 0);
    QCOMPARE(head.body, QByteArray());
}

void WebServerTest::pageIsTheModulesPage() {
    TServed served;
    const THttpAnswer answer = Exchange(served.port, HttpRequest("GET", "/?t=" + Bytes(kView)));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.headers.value("content-type"), QByteArray("text/html; charset=utf-8"));
    // Compared byte for byte with what the assets give, so the page goes out without anything
    // filled in on the way.
    QCOMPARE(answer.body, TPageAssets().Html());
}

// The operator's page is served to anyone: it carries no token, and reads its own from the
// address's fragment, which no request carries.
void WebServerTest::controlPageHoldsNoSecret() {
    TServed served;
    const THttpAnswer answer = Exchange(served.port, HttpRequest("GET", "/control"));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.headers.value("content-type"), QByteArray("text/html; charset=utf-8"));
    QCOMPARE(answer.headers.value("referrer-policy"), QByteArray("no-referrer"));
    QCOMPARE(answer.headers.value("content-security-policy"),
             TPageAssets().ContentSecurityPolicy());
    QCOMPARE(answer.body, TPageAssets().ControlHtml());
    QVERIFY(answer.body.contains(R"(<script type="module" src="/js/control.js">)"));
    QVERIFY(!answer.body.contains(Bytes(kControl)));
    QVERIFY(!answer.body.contains(Bytes(kView)));
}

// The operator's page, holding the control token only, reads the status as a bearer.
void WebServerTest::statusForTheControlBearer() {
    TServed served;
    // Published without waiting: the status is handed to the server's thread, so the first
    // requests may still find none and get 503.
    served.server.Publish(Json(StatusWith("経過時間")));
    THttpAnswer answer;
    // Sends a new request at each try until one gets 200. The assignment inside the condition
    // keeps the last answer, which the checks after the loop then read.
    QTRY_VERIFY_WITH_TIMEOUT(
        (answer = Exchange(
             served.port,
             HttpRequest("GET", "/api/status", {{"Authorization", "Bearer " + Bytes(kControl)}})))
                .status == 200,
        kWaitMs);
    QCOMPARE(QJsonDocument::fromJson(answer.body).object().value("caption").toString(),
             QString("経過時間"));
    QVERIFY(served.host.applied.isEmpty());
}

void WebServerTest::modulesAreServedAsScripts_data() {
    QTest::addColumn<QString>("path");
    // The rows come from the assets themselves, so a module added there is tested without a change
    // here. The path is both the row's name and the address asked for.
    for (const QString& path : TPageAssets().ModulePaths()) {
        QTest::newRow(qPrintable(path)) << path;
    }
}

void WebServerTest::modulesAreServedAsScripts() {
    QFETCH(QString, path);
    TServed served;
    const THttpAnswer answer = Exchange(served.port, HttpRequest("GET", path.toUtf8()));
    QCOMPARE(answer.status, 200);
    // Browsers refuse to run a module script whose type is not JavaScript, and nosniff keeps them
    // from guessing another, so the page depends on this exact pair.
    QCOMPARE(answer.headers.value("content-type"), QByteArray("text/javascript; charset=utf-8"));
    QCOMPARE(answer.headers.value("x-content-type-options"), QByteArray("nosniff"));
    QCOMPARE(answer.headers.value("content-security-policy"),
             TPageAssets().ContentSecurityPolicy());
    QCOMPARE(answer.body, TPageAssets().Module(path));
}

// The published status holds values for one moment, the anchor. A later request must get them
// moved on to the clock's present reading, without a new publish.
void WebServerTest::statusRunsOnFromTheAnchor() {
    TServed served;
    const qint64 anchorMs = 1'797'328'800'000;
    served.server.Publish(Json(StatusWith("残り時間", anchorMs)));
    // 61.5 seconds past the anchor, of which 61 whole ones count: elapsed 120 + 61 = 181,
    // remaining 2580 - 61 = 2519, and 2519 seconds is 41:59. The odd half second shows that the
    // fraction is dropped and not rounded up.
    served.host.clockMs = anchorMs + 61'500;
    THttpAnswer answer;
    // The status reaches the server's thread in its own time.
    QTRY_VERIFY_WITH_TIMEOUT(
        (answer = Exchange(served.port, HttpRequest("GET", "/api/status?t=" + Bytes(kView))))
                .status == 200,
        kWaitMs);
    QCOMPARE(answer.headers.value("content-type"), QByteArray("application/json; charset=utf-8"));
    const QJsonObject status = QJsonDocument::fromJson(answer.body).object();
    QCOMPARE(status.value("elapsedSeconds").toInteger(), 181);
    QCOMPARE(status.value("remainingSeconds").toInteger(), 2519);
    QCOMPARE(status.value("span").toString(), QString("00:41:59"));
    QCOMPARE(status.value("clockMs").toInteger(), anchorMs + 61'500);
    // The clock's reading is local time, so the offset of nine hours is taken off to give the
    // server's time: anchorMs + 61,500 - 32,400,000.
    QCOMPARE(status.value("serverTimeMs").toInteger(), anchorMs + 61'500 - 32'400'000);
    QCOMPARE(status.value("caption").toString(), QString("残り時間"));
}

// An empty answer column stands for any refusal with a reason in it; apply() then checks the shape
// only. The applied column lists every call the host should have seen, so an empty list means that
// the request was turned away before reaching it.
void WebServerTest::apply_data() {
    QTest::addColumn<QByteArray>("authorization");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("hostRefusal");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QList<QStringList>>("applied");

    const QByteArray bearer = "Bearer " + Bytes(kControl);
    const QByteArray ok = R"({"ok":true})";
    using TApplied = QList<QStringList>;
    QTest::newRow("applied") << bearer << QByteArray(R"(["--limit","0:45"])") << QString() << 200
                             << ok << TApplied{{"--limit", "0:45"}};
    QTest::newRow("scheme in lower case")
        << "bearer " + Bytes(kControl) << QByteArray(R"(["--elapsed"])") << QString() << 200 << ok
        << TApplied{{"--elapsed"}};
    // An empty array is a valid request. The expected value is one call with no arguments,
    // TApplied{{}}, and not the absence of a call, TApplied{}.
    QTest::newRow("nothing to apply")
        << bearer << QByteArray("[]") << QString() << 200 << ok << TApplied{{}};
    QTest::newRow("Japanese") << bearer
                              << QByteArray(R"(["--message","あと5分でまとめてください"])")
                              << QString() << 200 << ok
                              << TApplied{{"--message", "あと5分でまとめてください"}};
    // The refusal comes from the host, so the call is on its record although the answer is 422.
    // The host's own words travel back in the error field.
    QTest::newRow("refused by the clock")
        << bearer << QByteArray(R"(["--web","0.0.0.0:80"])")
        << "the web server's own options are not taken over the web" << 422
        << QByteArray(
               R"({"error":"the web server's own options are not taken over the web","ok":false})")
        << TApplied{{"--web", "0.0.0.0:80"}};
    // From here to the row without a body, the token is good and the content is wrong. Only a flat
    // array of strings is accepted, and nothing may be passed on in part, so the host sees no
    // call.
    QTest::newRow("not JSON") << bearer << QByteArray("--limit 0:45") << QString() << 400
                              << QByteArray() << TApplied{};
    QTest::newRow("an object") << bearer << QByteArray(R"({"limit":"0:45"})") << QString() << 400
                               << QByteArray() << TApplied{};
    QTest::newRow("a number among the strings") << bearer << QByteArray(R"(["--limit",45])")
                                                << QString() << 400 << QByteArray() << TApplied{};
    QTest::newRow("an array in the array") << bearer << QByteArray(R"([["--limit"]])") << QString()
                                           << 400 << QByteArray() << TApplied{};
    QTest::newRow("no body") << bearer << QByteArray() << QString() << 400 << QByteArray()
                             << TApplied{};
    QTest::newRow("another token") << "Bearer " + Bytes(kOther) << QByteArray(R"(["--next"])")
                                   << QString() << 401 << QByteArray() << TApplied{};
}

void WebServerTest::apply() {
    QFETCH(QByteArray, authorization);
    QFETCH(QByteArray, body);
    QFETCH(QString, hostRefusal);
    QFETCH(QByteArray, answer);
    TServed served;
    // Set before the request goes out, because the host reads it when it is asked. An empty text
    // means that it accepts.
    served.host.refusal = hostRefusal;
    const THttpAnswer reply = Exchange(
        served.port, HttpRequest("POST", "/api/apply", {{"Authorization", authorization}}, body));
    QTEST(reply.status, "status");
    QCOMPARE(reply.headers.value("content-type"), QByteArray("application/json; charset=utf-8"));
    const QJsonObject replied = QJsonDocument::fromJson(reply.body).object();
    if (!answer.isEmpty()) {
        // Compared as parsed objects, so the order of the fields and the spacing in the text do
        // not matter.
        QCOMPARE(replied, QJsonDocument::fromJson(answer).object());
    } else {
        QCOMPARE(replied.value("ok"), QJsonValue(false));
        QVERIFY(!replied.value("error").toString().isEmpty());
    }
    QTEST(served.host.applied, "applied");
    // The clock is asked on its own thread, never on the server's.
    for (QThread* thread : served.host.applyThreads) {
        QCOMPARE(thread, QThread::currentThread());
    }
}

// The host is called on this thread, and waitForConnected and waitForBytesWritten do not run its
// event loop. The apply therefore cannot happen until the client is gone and the QTRY wait below
// lets events through.
void WebServerTest::applyAnsweredAfterTheClientLeft() {
    TServed served;
    {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, served.port);
        QVERIFY(client.waitForConnected(kWaitMs));
        client.write(HttpRequest("POST", "/api/apply",
                                 {{"Authorization", "Bearer " + Bytes(kControl)}},
                                 R"(["--next"])"));
        QVERIFY(client.waitForBytesWritten(kWaitMs));
        // Drops the connection at once instead of closing it in good order. The request was handed
        // to the system just before, so it still reaches the server.
        client.abort();
    }
    QTRY_COMPARE_WITH_TIMEOUT(served.host.applied, QList<QStringList>{{"--next"}}, kWaitMs);
    // The answer had nowhere to go; the server serves on.
    QCOMPARE(Exchange(served.port, HttpRequest("GET", "/?t=" + Bytes(kView))).status, 200);
}

// A client may end its sending side after the request and go on reading. The rows take answers
// that wait for the host, refusals and plain pages, since each could be lost if the end of input
// were taken for the client's departure.
void WebServerTest::halfClosedClientIsAnswered_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("hostRefusal");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<QStringList>>("applied");

    const THeaderList control{{"Authorization", "Bearer " + Bytes(kControl)}};
    using TApplied = QList<QStringList>;
    QTest::newRow("applied") << HttpRequest("POST", "/api/apply", control, R"(["--next"])")
                             << QString() << 200 << TApplied{{"--next"}};
    QTest::newRow("refused by the clock")
        << HttpRequest("POST", "/api/apply", control, R"(["--web","0.0.0.0:80"])")
        << "not over the web" << 422 << TApplied{{"--web", "0.0.0.0:80"}};
    QTest::newRow("another token")
        << HttpRequest("POST", "/api/apply", {{"Authorization", "Bearer " + Bytes(kOther)}},
                       R"(["--next"])")
        << QString() << 401 << TApplied{};
    QTest::newRow("the page") << HttpRequest("GET", "/?t=" + Bytes(kView)) << QString() << 200
                              << TApplied{};
    QTest::newRow("nowhere") << HttpRequest("GET", "/nowhere") << QString() << 404 << TApplied{};
}

void WebServerTest::halfClosedClientIsAnswered() {
    QFETCH(QByteArray, request);
    QFETCH(QString, hostRefusal);
    TServed served;
    served.host.refusal = hostRefusal;
    const THttpAnswer answer = ExchangeThenHalfClose(served.port, request);
    QVERIFY(answer.closed);
    QTEST(answer.status, "status");
    // A connection torn down too early could still deliver a status line, so the content is
    // checked for being whole as well.
    QCOMPARE(answer.headers.value("content-length").toLongLong(), answer.body.size());
    QTEST(served.host.applied, "applied");
}

void WebServerTest::unansweredApplyEndsAtTheDeadline_data() {
    QTest::addColumn<bool>("endsSending");
    QTest::newRow("the client waits") << false;
    QTest::newRow("the client has ended its side") << true;
}

// The apply is accepted but its answer never comes, as this thread does not return to its event
// loop while it watches. The server has to end the connection on its own after the 300 ms of
// ShortTimeout, whether or not the client has ended its side.
void WebServerTest::unansweredApplyEndsAtTheDeadline() {
    QFETCH(bool, endsSending);
    TServed served(ShortTimeout());
    TUnreadingClient client(
        served.port,
        HttpRequest("POST", "/api/apply", {{"Authorization", "Bearer " + Bytes(kControl)}},
                    R"(["--next"])"));
    if (endsSending) {
        client.EndSending();
    }
    // The clock answers on this thread, kept from it while the connection is watched.
    QVERIFY(client.EndedWithin(kWaitMs));
}

void WebServerTest::appliesWaitingAreBounded() {
    TWebLimits limits;
    // With a reserve of one, a single apply may wait for the clock and the other has to be turned
    // away.
    limits.controlReserve = 1;
    TServed served(limits);
    const QByteArray apply = HttpRequest(
        "POST", "/api/apply", {{"Authorization", "Bearer " + Bytes(kControl)}}, R"(["--next"])");
    TUnreadingClient first(served.port, apply);
    TUnreadingClient second(served.port, apply);
    // Whichever came second is turned away at once, long before the deadline; the clock,
    // answering on this thread, is kept from the first meanwhile.
    constexpr int kWellBeforeTheDeadlineMs = 3'000;
    // The server may take up the two connections in either order, so either may be the one that
    // ends. If it is the second, the first wait uses up its full three seconds before the second
    // client is looked at.
    QVERIFY(first.EndedWithin(kWellBeforeTheDeadlineMs) ||
            second.EndedWithin(kWellBeforeTheDeadlineMs));
}

// Follows two viewers through two statuses. One that is there already gets each status as it is
// published; one that joins later first gets the latest, then the following ones. That is why both
// end with two messages, the last the same.
void WebServerTest::viewersGetEveryStatus() {
    TServed served;
    TViewerClient first;
    first.Open(served.port, kView);
    QTRY_VERIFY_WITH_TIMEOUT(first.connected, kWaitMs);
    // Nothing before the first status: a ping's answer comes alone.
    first.Ping(1);
    // Counts all messages, not only pongs: a status sent before any was published would make it
    // two and fail the wait.
    QTRY_COMPARE_WITH_TIMEOUT(first.messages.size(), 1, kWaitMs);
    QCOMPARE(first.messages[0].value("type").toString(), QString("pong"));

    const QJsonObject one = StatusWith("一");
    served.server.Publish(Json(one));
    QTRY_COMPARE_WITH_TIMEOUT(first.OfType("status").size(), 1, kWaitMs);
    // The viewer's copy equals the published object field for field. Unlike the answer at the
    // status address, it is not run on to the present and has no clock added.
    QCOMPARE(first.OfType("status")[0].value("status").toObject(), one);

    TViewerClient second;
    second.Open(served.port, kView);
    QTRY_COMPARE_WITH_TIMEOUT(second.OfType("status").size(), 1, kWaitMs);
    QCOMPARE(second.OfType("status")[0].value("status").toObject(), one);

    const QJsonObject two = StatusWith("二");
    served.server.Publish(Json(two));
    for (TViewerClient* viewer : {&first, &second}) {
        QTRY_COMPARE_WITH_TIMEOUT(viewer->OfType("status").size(), 2, kWaitMs);
        QCOMPARE(viewer->OfType("status")[1].value("status").toObject(), two);
    }
    QCOMPARE(served.server.ViewerCount(), 2);
}

// t0 belongs to the viewer and has to come back as it was sent, so the rows try a large whole
// number, a fraction and nought. 12,345.625 has an exact binary form and loses nothing on the way
// through JSON.
void WebServerTest::pingIsAnsweredWithTheClock_data() {
    QTest::addColumn<double>("t0");
    QTest::addColumn<qint64>("clockMs");
    // The casts give the values the very type of the column: on platforms where such a literal is
    // a long, it is not a qint64 to Qt Test, even at the same size.
    QTest::newRow("whole milliseconds") << 1'797'328'812'345.0 << qint64(1'797'328'812'400);
    QTest::newRow("a fraction") << 12'345.625 << qint64(1'000);
    QTest::newRow("nought") << 0.0 << qint64(1'797'328'800'000);
}

void WebServerTest::pingIsAnsweredWithTheClock() {
    QFETCH(double, t0);
    QFETCH(qint64, clockMs);
    TServed served;
    served.host.clockMs = clockMs;
    TViewerClient viewer;
    viewer.Open(served.port, kView);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.connected, kWaitMs);
    viewer.Ping(t0);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.OfType("pong").size(), 1, kWaitMs);
    const QJsonObject pong = viewer.OfType("pong")[0];
    QCOMPARE(pong.value("t0").toDouble(), t0);
    QCOMPARE(pong.value("clockMs").toInteger(), clockMs);
}

// Two different rules close a viewer with the same code: too many messages that mean nothing, and
// too many messages in a short time. A single message that is too long has a code of its own.
void WebServerTest::misbehavingViewerIsClosed_data() {
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<int>("closeCode");  // 0: it stays, and its ping is answered

    const QByteArray ping = R"({"type":"ping","t0":5})";
    // Three such messages are borne and the valid ping after them is still answered. The next row
    // has a fourth in place of the ping and is closed, so the pair fixes the limit from both
    // sides.
    QTest::newRow("three messages that mean nothing, then a ping")
        << QList<QByteArray>{"hello", "{}", R"({"type":"ping"})", ping} << false << 0;
    QTest::newRow("four messages that mean nothing")
        << QList<QByteArray>{"hello", "{}", "[1]", R"({"type":"ping","t0":"5"})"} << false
        << int(QWebSocketProtocol::CloseCodePolicyViolated);
    QTest::newRow("binary frames") << QList<QByteArray>(4, QByteArray("\x01\x02")) << true
                                   << int(QWebSocketProtocol::CloseCodePolicyViolated);
    // Leading spaces are allowed in JSON, so this would be a valid ping if it were shorter. It is
    // 1024 spaces and 22 bytes, 1046 in all, and only its length is at fault.
    QTest::newRow("a message of 1 KiB") << QList<QByteArray>{QByteArray(1024, ' ') + ping} << false
                                        << int(QWebSocketProtocol::CloseCodeTooMuchData);
    // Each ping is valid by itself, so it is the number of them in one burst that closes the
    // viewer.
    QTest::newRow("a hundred pings at once") << QList<QByteArray>(100, ping) << false
                                             << int(QWebSocketProtocol::CloseCodePolicyViolated);
}

void WebServerTest::misbehavingViewerIsClosed() {
    QFETCH(QList<QByteArray>, frames);
    QFETCH(bool, binary);
    QFETCH(int, closeCode);
    TServed served;
    TViewerClient viewer;
    viewer.Open(served.port, kView);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.connected, kWaitMs);
    for (const QByteArray& frame : frames) {
        if (binary) {
            viewer.socket.sendBinaryMessage(frame);
        } else {
            viewer.socket.sendTextMessage(QString::fromUtf8(frame));
        }
    }
    // A viewer that may stay is judged by its pong. As the messages are handled in order, the
    // answer to the last one shows that those before it have been dealt with and did not close the
    // connection.
    if (closeCode == 0) {
        QTRY_COMPARE_WITH_TIMEOUT(viewer.OfType("pong").size(), 1, kWaitMs);
        QVERIFY(!viewer.disconnected);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(viewer.disconnected, kWaitMs);
    QCOMPARE(int(viewer.socket.closeCode()), closeCode);
    // Polled, because the client can learn of the close before the server has taken the viewer off
    // its count.
    QTRY_COMPARE_WITH_TIMEOUT(served.server.ViewerCount(), 0, kWaitMs);
}

// Pings of the WebSocket protocol itself never show up as text messages, so a limit on those alone
// would let them through. The first five show that ordinary use is answered, the hundred after
// them that the limit applies.
void WebServerTest::protocolPingsCountAsMessages() {
    TServed served;
    TViewerClient viewer;
    int pongs = 0;
    connect(&viewer.socket, &QWebSocket::pong, [&] { ++pongs; });
    viewer.Open(served.port, kView);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.connected, kWaitMs);
    for (int i = 0; i < 5; ++i) {
        viewer.socket.ping("p");
    }
    QTRY_COMPARE_WITH_TIMEOUT(pongs, 5, kWaitMs);
    // Past the messages a viewer may send in a second, as with the page's own pings.
    for (int i = 0; i < 100; ++i) {
        viewer.socket.ping("p");
    }
    QTRY_VERIFY_WITH_TIMEOUT(viewer.disconnected, kWaitMs);
    QCOMPARE(int(viewer.socket.closeCode()), int(QWebSocketProtocol::CloseCodePolicyViolated));
    // The pongs stay below the first five plus one second's allowance, so the burst was cut off at
    // the limit and not answered in full before the close.
    QVERIFY(pongs < 5 + TWebLimits().viewerMessagesPerSecond);
}

void WebServerTest::viewerWithoutTheTokenNeverConnects_data() {
    QTest::addColumn<QString>("token");
    QTest::newRow("none") << QString();
    QTest::newRow("another") << kOther;
    QTest::newRow("the control token") << kControl;
}

void WebServerTest::viewerWithoutTheTokenNeverConnects() {
    QFETCH(QString, token);
    TServed served;
    // Something is published beforehand so that a viewer let in by mistake would have a message to
    // show for it; without it, the check for no messages would pass too easily.
    served.server.Publish(Json(StatusWith("x")));
    TViewerClient viewer;
    viewer.Open(served.port, token);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.disconnected, kWaitMs);
    QVERIFY(!viewer.connected);
    QVERIFY(viewer.messages.isEmpty());
    QCOMPARE(served.server.ViewerCount(), 0);
}

void WebServerTest::operatorsViewer_data() {
    QTest::addColumn<QStringList>("protocols");
    QTest::addColumn<bool>("admitted");
    // The token is offered as the text bearer. followed by the digits, next to the name of the
    // protocol proper. Both have to be offered, in either order, for the viewer to be admitted.
    const QString bearer = QStringLiteral("bearer.") + kControl;
    const QString control = QStringLiteral("pavrelo-control");
    QTest::newRow("the control token") << QStringList{control, bearer} << true;
    QTest::newRow("the token first") << QStringList{bearer, control} << true;
    // These rows break one condition each: a wrong value, the view token in the control token's
    // place, one of the two names missing, the prefix missing, and the offer in capitals.
    QTest::newRow("another token") << QStringList{control, "bearer." + kOther} << false;
    QTest::newRow("the view token") << QStringList{control, "bearer." + kView} << false;
    QTest::newRow("the token without its protocol") << QStringList{bearer} << false;
    QTest::newRow("the protocol without a token") << QStringList{control} << false;
    QTest::newRow("the bare token") << QStringList{control, kControl} << false;
    QTest::newRow("the token in capitals") << QStringList{control, bearer.toUpper()} << false;
}

// The operator's page follows the clock as a viewer, its token offered as a subprotocol, as a
// browser can put no Authorization field on a WebSocket; the server names the protocol it took.
void WebServerTest::operatorsViewer() {
    QFETCH(QStringList, protocols);
    QFETCH(bool, admitted);
    TServed served;
    const QJsonObject status = StatusWith("残り時間");
    served.server.Publish(Json(status));
    TViewerClient viewer;
    viewer.OpenOffering(served.port, protocols);
    // A refused viewer is checked for never having connected, not merely for being closed
    // afterwards, so the refusal has to come in place of the upgrade.
    if (!admitted) {
        QTRY_VERIFY_WITH_TIMEOUT(viewer.disconnected, kWaitMs);
        QVERIFY(!viewer.connected);
        QVERIFY(viewer.messages.isEmpty());
        QCOMPARE(served.server.ViewerCount(), 0);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(viewer.OfType("status").size(), 1, kWaitMs);
    QCOMPARE(viewer.OfType("status")[0].value("status").toObject(), status);
    // The server must name the plain protocol and not the offer with the token in it, which would
    // send the token back in the answer.
    QCOMPARE(viewer.socket.subprotocol(), QStringLiteral("pavrelo-control"));
    viewer.Ping(3);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.OfType("pong").size(), 1, kWaitMs);
    QCOMPARE(served.server.ViewerCount(), 1);
}

// The pieces below make one valid handshake, and each further row leaves out, repeats or changes
// one of them. The first row is the untouched whole and has to succeed, which shows that the
// others fail for their one change.
void WebServerTest::handshakeRefusals_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("versionField");

    const QByteArray line = "GET /api/ws?t=" + Bytes(kView) + " HTTP/1.1\r\n";
    const QByteArray host = "Host: 127.0.0.1\r\n";
    const QByteArray upgrade = "Upgrade: websocket\r\nConnection: Upgrade\r\n";
    const QByteArray key = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    const QByteArray version = "Sec-WebSocket-Version: 13\r\n";
    QTest::newRow("a browser's") << line + host + upgrade + key + version + "\r\n"
                                 << 101 << QByteArray();
    // When the version is what is wrong, the answer names the one that is spoken, 13, so that the
    // client can try again. The other refusals must not carry that field, hence the empty column.
    QTest::newRow("version 8") << line + host + upgrade + key + "Sec-WebSocket-Version: 8\r\n\r\n"
                               << 400 << QByteArray("13");
    QTest::newRow("two versions") << line + host + upgrade + key + version + version + "\r\n"
                                  << 400 << QByteArray("13");
    // Contains the word Upgrade but is another option altogether, so the field has to be read as a
    // list of whole words and not searched for a piece of text.
    QTest::newRow("Connection: NoUpgrade")
        << line + host + "Upgrade: websocket\r\nConnection: NoUpgrade\r\n" + key + version + "\r\n"
        << 400 << QByteArray();
    QTest::newRow("two keys") << line + host + upgrade + key + key + version + "\r\n"
                              << 400 << QByteArray();
    QTest::newRow("no Host") << line + upgrade + key + version + "\r\n" << 400 << QByteArray();
    QTest::newRow("HTTP/1.0") << "GET /api/ws?t=" + Bytes(kView) + " HTTP/1.0\r\n" + host +
                                     upgrade + key + version + "\r\n"
                              << 400 << QByteArray();
}

void WebServerTest::handshakeRefusals() {
    QFETCH(QByteArray, request);
    TServed served;
    QTcpSocket socket;
    QByteArray received;
    // Collects the bytes as they come, since an answer may arrive in several parts. It runs only
    // while the wait below lets events through.
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, served.port);
    socket.write(request);
    // Waits for the end of the head and not for a close, because the row that succeeds leaves the
    // connection open as a WebSocket.
    QTRY_VERIFY_WITH_TIMEOUT(received.contains("\r\n\r\n"), kWaitMs);
    const THttpAnswer answer = ParseAnswer(received);
    QTEST(answer.status, "status");
    QTEST(answer.headers.value("sec-websocket-version"), "versionField");
}

// The view token is what the viewers were admitted by, so changing it ends their connections. The
// close also shows that the server's thread has taken the new tokens, and only then are the old
// and the new one tried.
void WebServerTest::newViewTokenDropsViewers() {
    TServed served;
    TViewerClient viewer;
    viewer.Open(served.port, kView);
    QTRY_COMPARE_WITH_TIMEOUT(served.server.ViewerCount(), 1, kWaitMs);
    served.server.SetTokens(kOther, kControl);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.disconnected, kWaitMs);
    QCOMPARE(int(viewer.socket.closeCode()), int(QWebSocketProtocol::CloseCodePolicyViolated));
    QCOMPARE(Exchange(served.port, HttpRequest("GET", "/?t=" + Bytes(kView))).status, 401);
    QCOMPARE(Exchange(served.port, HttpRequest("GET", "/?t=" + Bytes(kOther))).status, 200);
    // The address offered for the page has to follow the change, or people would be sent to one
    // that is refused.
    QVERIFY(served.server.PageAddresses().first().endsWith("?t=" + kOther));
    TViewerClient again;
    again.Open(served.port, kOther);
    QTRY_VERIFY_WITH_TIMEOUT(again.connected, kWaitMs);
}

// The counterpart of the test before: the viewer came in by the view token, which stays the same
// here, so it must not notice the change. The ping is sent after the change to show that the
// connection still works.
void WebServerTest::newControlTokenKeepsViewers() {
    TServed served;
    TViewerClient viewer;
    viewer.Open(served.port, kView);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.connected, kWaitMs);
    served.server.SetTokens(kView, kOther);
    viewer.Ping(7);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.OfType("pong").size(), 1, kWaitMs);
    QVERIFY(!viewer.disconnected);
    const QByteArray body = R"(["--next"])";
    // Applies now need the new token at once; the old control token gets 401 although it was good
    // a moment ago.
    QCOMPARE(
        Exchange(served.port, HttpRequest("POST", "/api/apply",
                                          {{"Authorization", "Bearer " + Bytes(kControl)}}, body))
            .status,
        401);
    QCOMPARE(
        Exchange(served.port, HttpRequest("POST", "/api/apply",
                                          {{"Authorization", "Bearer " + Bytes(kOther)}}, body))
            .status,
        200);
}

void WebServerTest::headAtTheLimit_data() {
    // The size counts everything from the request line up to and including the empty line that
    // ends the head.
    QTest::addColumn<int>("headBytes");
    QTest::addColumn<int>("status");
    QTest::newRow("8 KiB") << 8 * 1024 << 200;
    // Answered before the close, though the client is still sending.
    QTest::newRow("one byte more") << 8 * 1024 + 1 << 431;
    QTest::newRow("64 KiB") << 64 * 1024 << 431;
}

// The padding is worked out from the fixed parts, so the head has exactly the wanted size: 8192
// bytes is accepted and 8193 gets 431.
void WebServerTest::headAtTheLimit() {
    QFETCH(int, headBytes);
    TServed served;
    const QByteArray start = "GET /?t=" + Bytes(kView) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ";
    const QByteArray end = "\r\n\r\n";
    const QByteArray head = start + QByteArray(headBytes - start.size() - end.size(), 'p') + end;
    // Makes sure of the arithmetic above, as a head that is one byte off would test the wrong side
    // of the limit.
    QCOMPARE(head.size(), headBytes);
    const THttpAnswer answer = Exchange(served.port, head);
    QVERIFY(answer.closed);
    QTEST(answer.status, "status");
}

void WebServerTest::fieldsPastTheLimitAreAnswered() {
    TServed served;
    const QByteArray start = "GET /?t=" + Bytes(kView) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // Host and 99 more make 100 fields, which is allowed; the request below has 101. Either head
    // is under 700 bytes, far from the 8 KiB limit, so it is the count that is refused.
    QCOMPARE(Exchange(served.port, start + QByteArray("X: a\r\n").repeated(99) + "\r\n").status,
             200);
    const THttpAnswer answer =
        Exchange(served.port, start + QByteArray("X: a\r\n").repeated(100) + "\r\n");
    QVERIFY(answer.closed);
    QCOMPARE(answer.status, 431);
}

// Apart from the last, the rows are requests that two readers might take differently, such as by
// where a field or a body ends. They are to be refused with an answer and not mended or dropped in
// silence.
void WebServerTest::malformedRequestsAreAnswered_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");

    const QByteArray target = "/?t=" + Bytes(kView);
    const QByteArray line = "GET " + target + " HTTP/1.1\r\n";
    const QByteArray host = "Host: 127.0.0.1\r\n";
    const QByteArray apply =
        "POST /api/apply HTTP/1.1\r\n" + host + "Authorization: Bearer " + Bytes(kControl) + "\r\n";
    // Exactly ten bytes long, so the lengths written out as 10 in the rows below are right in
    // number and wrong only in form.
    const QByteArray body = R"(["--next"])";
    const QByteArray length = "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    QTest::newRow("a space before the colon") << line + "Host : 127.0.0.1\r\n\r\n" << 400;
    QTest::newRow("a length with a space before the colon")
        << apply + "Content-Length : 10\r\n\r\n" + body << 400;
    QTest::newRow("a signed length") << apply + "Content-Length: +10\r\n\r\n" + body << 400;
    QTest::newRow("a name that is not a token") << line + host + "X(1): a\r\n\r\n" << 400;
    QTest::newRow("an empty name") << line + host + ": a\r\n\r\n" << 400;
    QTest::newRow("a line without a colon") << line + host + "Xa\r\n\r\n" << 400;
    // The size is given because the text holds a NUL, where a plain C string would end. Eight
    // bytes are the name, the colon, the space, the NUL and the two line ends.
    QTest::newRow("NUL in a value") << line + host + QByteArray("X: \0\r\n\r\n", 8) << 400;
    QTest::newRow("a bare CR in a value") << line + host + "X: a\rb\r\n\r\n" << 400;
    QTest::newRow("a folded line") << line + host + "X: a\r\n b\r\n\r\n" << 400;
    QTest::newRow("no Host") << line + "\r\n" << 400;
    QTest::newRow("two Hosts") << line + host + host + "\r\n" << 400;
    QTest::newRow("extra spaces in the request line")
        << "GET  " + target + " HTTP/1.1\r\n" + host + "\r\n"
        << 400;
    QTest::newRow("no version") << "GET " + target + "\r\n" + host + "\r\n" << 400;
    QTest::newRow("a version of letters") << "GET " + target + " HTTP/x.y\r\n" + host + "\r\n"
                                          << 400;
    // Well formed but not spoken here, hence 505; the row before cannot be read as a version at
    // all and gets 400.
    QTest::newRow("HTTP/2.0") << "GET " + target + " HTTP/2.0\r\n" + host + "\r\n" << 505;
    QTest::newRow("gzip") << apply + "Transfer-Encoding: gzip\r\n\r\n" << 501;
    // Both fields hold the right token, and the request is refused all the same: a repeated field
    // is not settled by choosing one of the two.
    QTest::newRow("two Authorizations")
        << apply + "Authorization: Bearer " + Bytes(kControl) + "\r\n" + length + "\r\n" + body
        << 400;
    // The Host field became compulsory with HTTP/1.1, so the older form may leave it out and still
    // gets the page.
    QTest::newRow("HTTP/1.0 without Host") << "GET " + target + " HTTP/1.0\r\n\r\n" << 200;
}

void WebServerTest::malformedRequestsAreAnswered() {
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    ExpectAnswer(request, status);
}

void WebServerTest::bodyAtTheLimit_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");

    const THeaderList authorization{{"Authorization", "Bearer " + Bytes(kControl)}};
    // Two bytes before and two after 16,380 letters make 16,384, the limit exactly. It is a valid
    // array of one string, so the body is not only read but applied.
    const QByteArray fullBody = "[\"" + QByteArray(16 * 1024 - 4, 'a') + "\"]";
    QTest::newRow("16 KiB") << HttpRequest("POST", "/api/apply", authorization, fullBody) << 200;
    QTest::newRow("a length one byte more, refused before the body")
        << HttpRequest("POST", "/api/apply",
                       authorization + THeaderList{{"Content-Length", "16385"}})
        << 413;
    // Nothing but the head is sent. The refusal must come from the announced number, without
    // waiting for the content or setting room aside for it.
    QTest::newRow("a length of a gigabyte")
        << HttpRequest("POST", "/api/apply",
                       authorization + THeaderList{{"Content-Length", "1073741824"}})
        << 413;
    QTest::newRow("a length that is not a number")
        << HttpRequest("POST", "/api/apply", authorization + THeaderList{{"Content-Length", "12a"}})
        << 400;
    // Refused while the client is still sending: the answer must not be lost to a reset.
    QTest::newRow("a body of a megabyte sent whole")
        << HttpRequest("POST", "/api/apply", authorization, QByteArray(qsizetype{1024} * 1024, 'm'))
        << 413;
    // The chunks are well formed and would join to the same ten bytes as an ordinary apply: nine
    // in the first, one in the second. They are refused for having no length, not for what they
    // hold.
    QTest::newRow("chunked, which needs a length instead")
        << HttpRequest("POST", "/api/apply",
                       authorization + THeaderList{{"Transfer-Encoding", "chunked"}}) +
               "9\r\n[\"--next\"\r\n1\r\n]\r\n0\r\n\r\n"
        << 411;
}

void WebServerTest::bodyAtTheLimit() {
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    ExpectAnswer(request, status);
}

// The rows stop at three stages: before the first byte, within the head, and within the body,
// where ten bytes are announced and two are sent.
void WebServerTest::unfinishedRequestIsClosed_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("nothing sent") << QByteArray();
    QTest::newRow("the request line alone") << "GET /?t=" + Bytes(kView) + " HTTP/1.1\r\n";
    QTest::newRow("part of the body")
        << HttpRequest("POST", "/api/apply",
                       {{"Authorization", "Bearer " + Bytes(kControl)}, {"Content-Length", "10"}}) +
               "[\"";
}

void WebServerTest::unfinishedRequestIsClosed() {
    QFETCH(QByteArray, sent);
    const TWebLimits limits = ShortTimeout();
    TServed served(limits);
    // A whole request is still answered within the short time.
    QCOMPARE(Exchange(served.port, HttpRequest("GET", "/?t=" + Bytes(kView))).status, 200);
    QElapsedTimer waited;
    waited.start();
    const THttpAnswer answer = Exchange(served.port, sent, kWaitMs);
    QVERIFY(answer.closed);
    // Status 0 means that no answer was received: an unfinished request is closed without one.
    QCOMPARE(answer.status, 0);
    // Nine tenths of the timeout, 270 of 300 ms, leaves room for a timer that fires slightly
    // early, and still shows that the connection was not dropped at once.
    QVERIFY(waited.elapsed() >= limits.requestTimeout.count() * 9 / 10);
    QTRY_COMPARE_WITH_TIMEOUT(served.server.OpenConnections(), 0, kWaitMs);
}

void WebServerTest::viewerOutlivesTheRequestTimeout() {
    TServed served(ShortTimeout());
    TViewerClient viewer;
    viewer.Open(served.port, kView);
    QTRY_COMPARE_WITH_TIMEOUT(served.server.ViewerCount(), 1, kWaitMs);
    // A connection opened after the viewer's is dropped for saying nothing: the viewer's time
    // has run out too, were it still timed.
    QCOMPARE(Exchange(served.port, QByteArray()).closed, true);
    served.server.Publish(Json(StatusWith("まだ")));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.OfType("status").size(), 1, kWaitMs);
    QVERIFY(!viewer.disconnected);
    // Only the viewer is left; the silent connection no longer counts.
    QCOMPARE(served.server.OpenConnections(), 1);
}

void WebServerTest::connectionsAreCountedUntilGone() {
    TServed served;
    TViewerClient viewer;
    viewer.Open(served.port, kView);
    QTRY_COMPARE_WITH_TIMEOUT(served.server.ViewerCount(), 1, kWaitMs);
    QCOMPARE(served.server.OpenConnections(), 1);
    // A short connection comes and goes beside the viewer, so the count has to fall back by the
    // right one and reach nought only after the viewer closes as well.
    QCOMPARE(Exchange(served.port, HttpRequest("GET", "/?t=" + Bytes(kView))).status, 200);
    viewer.socket.close();
    QTRY_COMPARE_WITH_TIMEOUT(served.server.ViewerCount(), 0, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(served.server.OpenConnections(), 0, kWaitMs);
}

void WebServerTest::fullPoolMakesWayForOldestWaiting() {
    // The real limits, with real sockets: both ends live in this process, on one address.
    TWebLimits limits;
    // All the sockets here come from one address, so its share has to be as large as the whole
    // pool, or that limit would be met first.
    limits.perAddress = limits.HardLimit();
    TServed served(limits);
    // Held by pointer because a QTcpSocket can be neither copied nor moved, which a growing vector
    // of sockets would need. The order is the order of connecting, so the front is the oldest.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < limits.HardLimit(); ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, served.port);
    }
    QTRY_COMPARE_WITH_TIMEOUT(served.server.OpenConnections(), limits.HardLimit(), 60'000);
    // Every place is taken by a connection that has sent nothing: the one that has waited
    // longest goes, and the request is answered.
    const THttpAnswer applied =
        Exchange(served.port,
                 HttpRequest("POST", "/api/apply", {{"Authorization", "Bearer " + Bytes(kControl)}},
                             R"(["--next"])"));
    QCOMPARE(applied.status, 200);
    QTRY_COMPARE_WITH_TIMEOUT(held.front()->state(), QAbstractSocket::UnconnectedState, kWaitMs);
    // Only the oldest had to go: the newest is still connected, so the pool made one place and was
    // not emptied.
    QCOMPARE(held.back()->state(), QAbstractSocket::ConnectedState);
    QVERIFY(served.server.OpenConnections() <= limits.HardLimit());
}

// Shows who gives way to whom when places run out. Viewers are never dropped for a newcomer,
// silent connections go oldest first, and the places beyond the ordinary ones are for requests
// with the control token.
void WebServerTest::poolKeepsRoomForTheControlToken_data() {
    QTest::addColumn<int>("viewers");
    QTest::addColumn<int>("idle");  // connections that send nothing, opened after the viewers
    // Connections refused for want of an ordinary place whose clients neither read the answer
    // nor close, opened last.
    QTest::addColumn<int>("refused");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("oldestIdleGoes");

    const QByteArray apply = HttpRequest(
        "POST", "/api/apply", {{"Authorization", "Bearer " + Bytes(kControl)}}, R"(["--next"])");
    const QByteArray page = HttpRequest("GET", "/?t=" + Bytes(kView));
    // Six ordinary places and two beyond them.
    QTest::newRow("viewers in every ordinary place: the control token")
        << 6 << 0 << 0 << apply << 200 << false;
    QTest::newRow("viewers in every ordinary place: the page")
        << 6 << 0 << 0 << page << 503 << false;
    QTest::newRow("viewers in every ordinary place: another viewer")
        << 6 << 0 << 0 << Handshake("/api/ws?t=" + Bytes(kView)) << 503 << false;
    // The answer is 503 and not 401: a wrong token earns no place in the reserve, so the request
    // is turned away for want of room.
    QTest::newRow("viewers in every ordinary place: another token")
        << 6 << 0 << 0
        << HttpRequest("POST", "/api/apply", {{"Authorization", "Bearer " + Bytes(kOther)}},
                       R"(["--next"])")
        << 503 << false;
    QTest::newRow("silent connections in every place: the control token")
        << 0 << 8 << 0 << apply << 200 << true;
    // The page gets in here although it may not use the reserve: dropping silent connections helps
    // any request, not only the operator's.
    QTest::newRow("silent connections in every place: the page")
        << 0 << 8 << 0 << page << 200 << true;
    QTest::newRow("viewers and silent connections in every place: the control token")
        << 6 << 2 << 0 << apply << 200 << true;
    // The two refused connections still take up both reserved places, as their clients do not
    // close them. The operator's request has to get in past them.
    QTest::newRow("refused connections in the reserve: the control token")
        << 6 << 0 << 2 << apply << 200 << false;
    // Five of the six ordinary places are taken, so the request fits in and dropping someone would
    // be wrong.
    QTest::newRow("a place free: nobody goes") << 3 << 2 << 0 << apply << 200 << false;
}

void WebServerTest::poolKeepsRoomForTheControlToken() {
    QFETCH(int, viewers);
    QFETCH(int, idle);
    QFETCH(int, refused);
    QFETCH(QByteArray, request);
    QFETCH(bool, oldestIdleGoes);
    TWebLimits limits;
    limits.maxConnections = 6;
    limits.controlReserve = 2;
    TServed served(limits);
    std::vector<std::unique_ptr<TViewerClient>> room;
    for (int i = 0; i < viewers; ++i) {
        room.push_back(std::make_unique<TViewerClient>());
        room.back()->Open(served.port, kView);
    }
    // The viewers have to be admitted before the silent connections are opened: until its
    // handshake is done, a viewer is itself a waiting connection that could be dropped.
    QTRY_COMPARE_WITH_TIMEOUT(served.server.ViewerCount(), viewers, kWaitMs);
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < idle; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, served.port);
    }
    QTRY_COMPARE_WITH_TIMEOUT(served.server.OpenConnections(), viewers + idle, kWaitMs);
    std::vector<std::unique_ptr<TUnreadingClient>> unread;
    for (int i = 0; i < refused; ++i) {
        unread.push_back(std::make_unique<TUnreadingClient>(
            served.port, HttpRequest("GET", "/?t=" + Bytes(kView))));
        // Each refused client is waited for before the next one is opened, so that the count
        // checked below is settled and includes them.
        QTRY_VERIFY_WITH_TIMEOUT(unread.back()->Answered(), kWaitMs);
    }
    QCOMPARE(served.server.OpenConnections(), viewers + idle + refused);

    const THttpAnswer answer = Exchange(served.port, request);
    QTEST(answer.status, "status");
    if (oldestIdleGoes) {
        QTRY_COMPARE_WITH_TIMEOUT(silent.front()->state(), QAbstractSocket::UnconnectedState,
                                  kWaitMs);
    }
    // Starts at the second connection when the oldest was meant to go, so the loop checks that
    // exactly one was given up and the rest were left alone.
    for (std::size_t i = oldestIdleGoes ? 1 : 0; i < silent.size(); ++i) {
        QCOMPARE(silent[i]->state(), QAbstractSocket::ConnectedState);
    }
    QCOMPARE(served.server.ViewerCount(), viewers);
    for (const auto& viewer : room) {
        QVERIFY(!viewer->disconnected);
    }
}

// The same rule as for the whole pool, applied to one address: a share held by viewers turns
// newcomers away with 503, a share held by silent connections gives up its oldest. Another address
// is not affected in either case.
void WebServerTest::connectionsPerAddress_data() {
    QTest::addColumn<bool>("viewers");  // else connections that send nothing
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("oldestGoes");

    QTest::newRow("viewers hold the address's share: the same address")
        << true << "127.0.0.1" << 503 << false;
    QTest::newRow("viewers hold the address's share: another address")
        << true << "127.0.0.2" << 200 << false;
    QTest::newRow("silent connections hold the address's share: the same address")
        << false << "127.0.0.1" << 200 << true;
    QTest::newRow("silent connections hold the address's share: another address")
        << false << "127.0.0.2" << 200 << false;
}

void WebServerTest::connectionsPerAddress() {
    QFETCH(bool, viewers);
    QFETCH(QString, source);
    QFETCH(bool, oldestGoes);
    // Only carries the number 3 for this function; the server is built with its default limits and
    // gets the share through its setter.
    TWebLimits limits;
    limits.perAddress = 3;
    // The share as the clock sets it, without waiting for the server's thread.
    TServed served({},
                   [&](TWebFacade& server) { server.SetConnectionsPerAddress(limits.perAddress); });
    // One of the two stays empty, depending on the row. Checks on the silent connections below
    // have to allow for that.
    std::vector<std::unique_ptr<TViewerClient>> room;
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < limits.perAddress; ++i) {
        if (viewers) {
            room.push_back(std::make_unique<TViewerClient>());
            room.back()->Open(served.port, kView);
        } else {
            silent.push_back(std::make_unique<QTcpSocket>());
            silent.back()->connectToHost(QHostAddress::LocalHost, served.port);
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(served.server.OpenConnections(), limits.perAddress, kWaitMs);
    // The open connections alone do not say whether the handshakes are done. The newcomer may only
    // be sent once the three count as viewers, for until then they could be dropped as waiting.
    QTRY_COMPARE_WITH_TIMEOUT(served.server.ViewerCount(), viewers ? limits.perAddress : 0,
                              kWaitMs);

    // The client picks its own source address. Linux treats the whole 127 block as loopback, so
    // one machine can play two clients.
    const THttpAnswer answer =
        ExchangeFrom(QHostAddress(source), served.port, HttpRequest("GET", "/?t=" + Bytes(kView)));
    QTEST(answer.status, "status");
    if (oldestGoes) {
        QTRY_COMPARE_WITH_TIMEOUT(silent.front()->state(), QAbstractSocket::UnconnectedState,
                                  kWaitMs);
    } else if (!silent.empty()) {
        QCOMPARE(silent.front()->state(), QAbstractSocket::ConnectedState);
    }
    QCOMPARE(served.server.ViewerCount(), viewers ? limits.perAddress : 0);
}

// One viewer reads and one does not. The server must give up the second once too much is waiting
// for it, without holding back or losing the first.
void WebServerTest::stalledViewerIsDropped() {
    TServed served;
    TViewerClient reader;
    reader.Open(served.port, kView);
    QTcpSocket stalled;
    QByteArray handshakeAnswer;
    auto reading =
        connect(&stalled, &QTcpSocket::readyRead, [&] { handshakeAnswer += stalled.read(4096); });
    stalled.connectToHost(QHostAddress::LocalHost, served.port);
    stalled.write(Handshake("/api/ws?t=" + Bytes(kView)));
    QTRY_VERIFY_WITH_TIMEOUT(handshakeAnswer.contains("\r\n\r\n"), kWaitMs);
    QVERIFY2(handshakeAnswer.startsWith("HTTP/1.1 101"), handshakeAnswer.constData());
    // From here it reads nothing: the kernel's buffers fill, then the server's.
    disconnect(reading);
    // Qt would otherwise go on taking data off the system into a buffer of its own without limit,
    // even with nobody reading it. With room for one byte it stops, and the backlog moves to the
    // server's side.
    stalled.setReadBufferSize(1);
    QTRY_COMPARE_WITH_TIMEOUT(served.server.ViewerCount(), 2, kWaitMs);

    // 200 KiB a status, so that the buffers fill after a moderate number of them. The bound of 400
    // below stops at about 78 MiB, so a server that never drops the viewer fails the test and does
    // not run on.
    const QString caption(qsizetype{200} * 1024, QLatin1Char('x'));
    int published = 0;
    while (served.server.ViewerCount() == 2 && published < 400) {
        served.server.Publish(Json(StatusWith(caption + QString::number(published))));
        ++published;
        // The reader gets each one: a round trip through the server's thread.
        QTRY_COMPARE_WITH_TIMEOUT(reader.OfType("status").size(), published, kWaitMs);
    }
    QCOMPARE(served.server.ViewerCount(), 1);
    QVERIFY(!reader.disconnected);
    // The one left reads on.
    served.server.Publish(Json(StatusWith("last")));
    // One more than the loop counted: the reader has received every status published while the
    // other was stalled, and the last one too.
    QTRY_COMPARE_WITH_TIMEOUT(reader.OfType("status").size(), published + 1, kWaitMs);
}

void WebServerTest::quietViewerIsPinged_data() {
    QTest::addColumn<bool>("answersPings");
    QTest::newRow("a viewer that answers stays") << true;
    QTest::newRow("a viewer that never answers goes") << false;
}

void WebServerTest::quietViewerIsPinged() {
    QFETCH(bool, answersPings);
    TWebLimits limits;
    limits.viewerQuietBeforePing = std::chrono::milliseconds(100);
    limits.viewerPongWait = std::chrono::milliseconds(100);
    TServed served(limits);
    // A raw client is used because a QWebSocket answers pings by itself, so it could not play the
    // viewer that stays silent.
    TRawViewer viewer(served.port, "/api/ws?t=" + Bytes(kView), answersPings);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.upgraded, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(served.server.ViewerCount(), 1, kWaitMs);
    if (answersPings) {
        // Each ping came after a quiet spell; three of them outlast the time to answer one.
        QTRY_VERIFY2_WITH_TIMEOUT(
            viewer.pings >= 3,
            qPrintable(QStringLiteral("%1 pings, %2").arg(viewer.pings).arg(viewer.disconnected)),
            kWaitMs);
        QVERIFY(!viewer.disconnected);
        QCOMPARE(served.server.ViewerCount(), 1);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(viewer.disconnected, kWaitMs);
    // One ping is sent, and the lack of an answer ends the connection; no second ping is tried
    // first.
    QCOMPARE(viewer.pings, 1);
    QTRY_COMPARE_WITH_TIMEOUT(served.server.ViewerCount(), 0, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(served.server.OpenConnections(), 0, kWaitMs);
}

// Each refusal is a sentence meant to be shown as it is, so the rows pin the exact words. The port
// is filled in later, as it is not known until the system has picked one.
void WebServerTest::listenRefusals_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("portHeld");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("refusal");  // %1: the port

    QTest::newRow("port in use") << "127.0.0.1" << true << kView << kControl
                                 << "the port %1 is in use";
    QTest::newRow("port in use on one of every address")
        << "0.0.0.0" << true << kView << kControl << "the port %1 is in use";
    // This address and the one in the next row come from ranges set aside for documentation, so no
    // computer running the test should hold them.
    QTest::newRow("address not held") << "203.0.113.77" << false << kView << kControl
                                      << "the address 203.0.113.77 is not held by this computer";
    QTest::newRow("IPv6 address not held")
        << "2001:db8::7" << false << kView << kControl
        << "the address 2001:db8::7 is not held by this computer";
    QTest::newRow("a name") << "xyz" << false << kView << kControl
                            << "the address xyz is not an IP address";
    // Names are not looked up, not even this one: only a written IP address is taken.
    QTest::newRow("the local host's name") << "localhost" << false << kView << kControl
                                           << "the address localhost is not an IP address";
    QTest::newRow("a number out of range") << "256.1.1.1" << false << kView << kControl
                                           << "the address 256.1.1.1 is not an IP address";
    // The two spaces in the expected text are right, as the empty address stands between them.
    QTest::newRow("no address") << "" << false << kView << kControl
                                << "the address  is not an IP address";
    QTest::newRow("a short view token")
        << "127.0.0.1" << false << "abc" << kControl
        << "the tokens are not 32 lowercase hexadecimal digits each";
    QTest::newRow("a control token in capitals")
        << "127.0.0.1" << false << kView << kControl.toUpper()
        << "the tokens are not 32 lowercase hexadecimal digits each";
    QTest::newRow("the same token twice") << "127.0.0.1" << false << kView << kView
                                          << "the view token and the control token are the same";
}

void WebServerTest::listenRefusals() {
    QFETCH(QString, address);
    QFETCH(bool, portHeld);
    QFETCH(QString, view);
    QFETCH(QString, control);
    QFETCH(QString, refusal);
    // Takes a port that is certain to be in use for the rows that need one. The other rows let it
    // go again and ask for port 0, so that the address or the tokens are the only cause of
    // refusal.
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost));
    const quint16 port = portHeld ? holder.serverPort() : 0;
    if (!portHeld) {
        holder.close();
    }
    TFakeWebHost host;
    TWebFacade server(&host);
    // The port is filled in only where the text has a place for it, because QString::arg warns
    // when there is none.
    QCOMPARE(server.Listen(address, port, view, control),
             refusal.contains("%1") ? refusal.arg(port) : refusal);
    QVERIFY(server.PageAddresses().isEmpty());
}

void WebServerTest::listeningReplacesTheEarlier() {
    TServed served;
    const quint16 first = served.port;
    QCOMPARE(served.server.Listen("127.0.0.1", 0, kView, kControl), QString());
    const quint16 second = static_cast<quint16>(QUrl(served.server.PageAddresses().first()).port());
    // The two must differ for the last two checks to mean anything: with the same port, one could
    // not tell the earlier listening from the new.
    QVERIFY(second != first);
    QCOMPARE(Exchange(second, HttpRequest("GET", "/?t=" + Bytes(kView))).status, 200);
    QCOMPARE(Exchange(first, HttpRequest("GET", "/?t=" + Bytes(kView))).status, 0);
}

// The limit belongs to the whole process, so this is the one test whose effect could reach the
// others. It lowers the limit, lets a server listen, reads what the limit has become, and puts the
// first value back.
void WebServerTest::listeningRaisesTheOpenFileLimit() {
    rlimit original{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &original), 0);
    // As a desktop session commonly starts a program.
    rlimit lowered = original;
    // Only the soft limit is lowered, and never above the hard one. An ordinary process may raise
    // it again up to the hard limit, which is what the server is expected to do.
    lowered.rlim_cur = std::min<rlim_t>(original.rlim_max, 1024);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    {
        TServed served;
        QCOMPARE(served.refusal, QString());
    }
    // Read after the server is gone, so the raised limit has to outlast it.
    rlimit raised{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &raised), 0);
    // Put back before the raised value is judged, so a failed check below does not leave the later
    // tests with another limit.
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &original), 0);
    // Room for every connection at both ends, where the hard limit allows it.
    const rlim_t wanted = 2 * static_cast<rlim_t>(TWebLimits().maxConnections);
    // Capped by the hard limit: where that is lower than the wish, reaching it is enough. The same
    // holds for the floor of 4096 in the next check.
    QVERIFY(raised.rlim_cur >= std::min<rlim_t>(original.rlim_max, wanted));
    QVERIFY(raised.rlim_cur >= std::min<rlim_t>(original.rlim_max, 4096));
    QVERIFY(raised.rlim_cur <= original.rlim_max);
}

void WebServerTest::pageAddresses() {
    TFakeWebHost host;
    TWebFacade server(&host);
    // There is no address to offer before listening, nor after Close at the end.
    QVERIFY(server.PageAddresses().isEmpty());
    QCOMPARE(server.Listen("127.0.0.1", 0, kView, kControl), QString());
    const QStringList single = server.PageAddresses();
    QCOMPARE(single.size(), 1);
    const QUrl url(single.first());
    QCOMPARE(single.first(), QString("http://127.0.0.1:%1/?t=%2").arg(url.port()).arg(kView));

    // Listens again on the same server, now on every address, which replaces the single one. The
    // list then has a page for each address that others could use, with loopback last.
    QCOMPARE(server.Listen("0.0.0.0", 0, kView, kControl), QString());
    const QStringList every = server.PageAddresses();
    QVERIFY(!every.isEmpty());
    QVERIFY(every.last().startsWith("http://127.0.0.1:"));
    const QList<QHostAddress> held = QNetworkInterface::allAddresses();
    for (const QString& page : every) {
        const QUrl address(page);
        // Hides the fake host of the same name for the length of the loop; here it is the address
        // of the page.
        const QHostAddress host(address.host());
        // The server listens on IPv4 only in this case, so an IPv6 address in the list would be
        // one that nobody could open.
        QCOMPARE(host.protocol(), QAbstractSocket::IPv4Protocol);
        QVERIFY2(held.contains(host), qPrintable(page));
        QCOMPARE(address.query(), "t=" + kView);
        // Each address answers with the page.
        QCOMPARE(Exchange(host, static_cast<quint16>(address.port()),
                          HttpRequest(
                              "GET", address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)))
                     .status,
                 200);
    }
    server.Close();
    QVERIFY(server.PageAddresses().isEmpty());
}

// Close has to say goodbye to viewers and not just cut them off: they get the code for a server
// that is going away, which differs from the code for breaking a rule.
void WebServerTest::closeDropsEveryone() {
    TServed served;
    TViewerClient viewer;
    viewer.Open(served.port, kView);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.connected, kWaitMs);
    served.server.Close();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.disconnected, kWaitMs);
    QCOMPARE(int(viewer.socket.closeCode()), int(QWebSocketProtocol::CloseCodeGoingAway));
    // Status 0 means no answer at all, so the port is no longer served.
    QCOMPARE(Exchange(served.port, HttpRequest("GET", "/?t=" + Bytes(kView))).status, 0);
    QVERIFY(served.server.PageAddresses().isEmpty());
}

QTEST_MAIN(WebServerTest)
#include "WebServerTest.moc"
