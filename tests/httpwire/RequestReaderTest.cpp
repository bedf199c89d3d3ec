#include <QtTest>

#include "httpwire/RequestHead.h"
#include "httpwire/RequestReader.h"

Q_DECLARE_METATYPE(TRequestReader::TVerdict)

namespace {

constexpr qsizetype kHeadLimit = 64;
constexpr qsizetype kBodyLimit = 32;

using TVerdict = TRequestReader::TVerdict;

// The verdict after each piece, fed in turn.
QList<TVerdict> Feed(const QList<QByteArray>& pieces) {
    TRequestReader reader(kHeadLimit, kBodyLimit);
    QList<TVerdict> verdicts;
    for (const QByteArray& piece : pieces) {
        verdicts.append(reader.Take(piece));
    }
    return verdicts;
}

}  // namespace

class RequestReaderTest : public QObject {
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void headFields_data();
    void headFields();
    void fieldsAreCounted();
    void bodyAndRest_data();
    void bodyAndRest();
};

void RequestReaderTest::verdicts_data() {
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QList<TVerdict>>("expected");

    const TVerdict more = TVerdict::NeedMore;
    const TVerdict whole = TVerdict::Complete;
    QTest::newRow("whole head at once")
        << QList<QByteArray>{"GET / HTTP/1.1\r\nHost: a\r\n\r\n"} << QList{whole};
    QTest::newRow("head in pieces")
        << QList<QByteArray>{"GET / HT", "TP/1.1\r\nHost: a\r", "\n\r", "\n"}
        << QList{more, more, more, whole};
    QTest::newRow("bare line feeds")
        << QList<QByteArray>{"GET / HTTP/1.1\nHost: a\n\n"} << QList{whole};
    QTest::newRow("no fields") << QList<QByteArray>{"GET / HTTP/1.0\r\n\r\n"} << QList{whole};
    QTest::newRow("line ends before the request are skipped")
        << QList<QByteArray>{"\r\n\r\n", "GET / HTTP/1.1\r\n\r\n"} << QList{more, whole};
    QTest::newRow("head at the limit")
        << QList<QByteArray>{"GET / HTTP/1.1\r\nX: " + QByteArray(64 - 23, 'a') + "\r\n\r\n"}
        << QList{whole};
    QTest::newRow("head one past the limit")
        << QList<QByteArray>{"GET / HTTP/1.1\r\nX: " + QByteArray(64 - 22, 'a') + "\r\n\r\n"}
        << QList{TVerdict::HeadTooLarge};
    QTest::newRow("head that never ends")
        << QList<QByteArray>{"GET / HTTP/1.1\r\n", QByteArray(40, 'x'), QByteArray(40, 'x')}
        << QList{more, more, TVerdict::HeadTooLarge};
    QTest::newRow("endless line ends count")
        << QList<QByteArray>{QByteArray(40, '\n'), QByteArray(40, '\n')}
        << QList{more, TVerdict::HeadTooLarge};
    QTest::newRow("declared body at the limit, in pieces")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nContent-Length: 32\r\n\r\n", QByteArray(31, 'b'),
                             "b"}
        << QList{more, more, whole};
    QTest::newRow("body with the head's last bytes")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"} << QList{whole};
    QTest::newRow("declared body past the limit")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nContent-Length: 33\r\n\r\n"}
        << QList{TVerdict::BodyTooLarge};
    QTest::newRow("declared length not a number")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n"}
        << QList{TVerdict::Malformed};
    QTest::newRow("a chunked body needs a length instead")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n"}
        << QList{TVerdict::LengthRequired};
    QTest::newRow("nothing is read after the request")
        << QList<QByteArray>{"GET / HTTP/1.1\r\n\r\n", QByteArray(100, 'g')} << QList{whole, more};
}

void RequestReaderTest::verdicts() {
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<TVerdict>, expected);
    QCOMPARE(Feed(pieces), expected);
}

void RequestReaderTest::headFields_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("asksWebSocket");
    QTest::addColumn<qint64>("contentLength");
    QTest::addColumn<bool>("chunked");

    QTest::newRow("websocket handshake")
        << QByteArray(
               "GET /api/ws?t=1 HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n")
        << QByteArray("GET") << "/api/ws" << true << qint64(-1) << false;
    QTest::newRow("websocket in another case")
        << QByteArray("GET / HTTP/1.1\r\nConnection: keep-alive, UPGRADE\r\nupgrade: WebSocket\n\n")
        << QByteArray("GET") << "/" << true << qint64(-1) << false;
    QTest::newRow("an upgrade to HTTP/2")
        << QByteArray("GET /x HTTP/1.1\r\nConnection: Upgrade\r\nUpgrade: h2c\r\n\r\n")
        << QByteArray("GET") << "/x" << false << qint64(-1) << false;
    QTest::newRow("a connection upgrade alone")
        << QByteArray("GET / HTTP/1.1\r\nConnection: upgrade\r\n\r\n") << QByteArray("GET") << "/"
        << false << qint64(-1) << false;
    QTest::newRow("post with a body")
        << QByteArray("POST /api/apply HTTP/1.1\r\ncontent-length:  12 \r\n\r\n123456789012")
        << QByteArray("POST") << "/api/apply" << false << qint64(12) << false;
    QTest::newRow("chunked") << QByteArray(
                                    "POST / HTTP/1.1\r\nTransfer-Encoding: gzip, Chunked\r\n\r\n")
                             << QByteArray("POST") << "/" << false << qint64(-1) << true;
    QTest::newRow("spaces around the target")
        << QByteArray("GET   /a/b   HTTP/1.1\r\n\r\n") << QByteArray("GET") << "/a/b" << false
        << qint64(-1) << false;
}

void RequestReaderTest::headFields() {
    QFETCH(QByteArray, head);
    TRequestReader reader(4096, 4096);
    QVERIFY(reader.Take(head) != TVerdict::NeedMore);
    QTEST(reader.Head().Method(), "method");
    QTEST(reader.Head().Url().path(), "path");
    QTEST(reader.Head().AsksWebSocket(), "asksWebSocket");
    QTEST(reader.Head().ContentLength(), "contentLength");
    QTEST(reader.Head().IsChunked(), "chunked");
}

void RequestReaderTest::fieldsAreCounted() {
    // Well within the head's bytes, a head of many short fields is refused all the same.
    const auto head = [](int fields) {
        return "GET / HTTP/1.1\r\n" + QByteArray("a:\n").repeated(fields) + "\r\n";
    };
    TRequestReader hundred(4096, kBodyLimit);
    QCOMPARE(hundred.Take(head(100)), TVerdict::Complete);
    TRequestReader more(4096, kBodyLimit);
    QCOMPARE(more.Take(head(101)), TVerdict::HeadTooLarge);
}

void RequestReaderTest::bodyAndRest_data() {
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("no body, nothing after")
        << QList<QByteArray>{"GET / HTTP/1.1\r\n\r\n"} << QByteArray() << QByteArray();
    QTest::newRow("a body in pieces")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\n[\"--", "next\"", "]"}
        << QByteArray(R"(["--next"])") << QByteArray();
    QTest::newRow("a frame after a handshake")
        << QList<QByteArray>{"GET /ws HTTP/1.1\r\nUpgrade: websocket\r\n\r\n\x81\x80"}
        << QByteArray() << QByteArray("\x81\x80");
    QTest::newRow("bytes after the declared body")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nContent-Length: 2\r\n\r\nabcd"} << QByteArray("ab")
        << QByteArray("cd");
}

void RequestReaderTest::bodyAndRest() {
    QFETCH(QList<QByteArray>, pieces);
    TRequestReader reader(kHeadLimit, kBodyLimit);
    TVerdict verdict = TVerdict::NeedMore;
    for (const QByteArray& piece : pieces) {
        verdict = reader.Take(piece);
    }
    QCOMPARE(verdict, TVerdict::Complete);
    QTEST(reader.Body(), "body");
    QTEST(reader.Rest(), "rest");
}

QTEST_APPLESS_MAIN(RequestReaderTest)
#include "RequestReaderTest.moc"
