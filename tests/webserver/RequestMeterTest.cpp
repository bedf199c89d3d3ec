/*
 * Feeds a TRequestMeter the bytes of HTTP requests, whole or in pieces, and checks the verdict it
 * gives after each piece and what it read from the head. The verdict tables run with very small
 * limits, so that a row can step one byte past them. The meter reports a finished head once and
 * then only counts what follows, without saying when a body is complete. The head's fields are
 * checked separately, under limits too wide to matter.
 */
#include <QtTest>

#include "webserver/RequestHead.h"
#include "webserver/RequestMeter.h"

// The columns and QFETCH carry QList<TVerdict> through Qt's meta-type system. The macro
// specialises a template of the global namespace, so it stands outside the unnamed one.
Q_DECLARE_METATYPE(TRequestMeter::TVerdict)

namespace {

// Small enough to reach with a short literal. Requests in the verdict tables have to keep their
// heads within 64 bytes unless the row is about going past.
constexpr qsizetype kHeadLimit = 64;
constexpr qsizetype kBodyLimit = 32;

using TVerdict = TRequestMeter::TVerdict;

// The verdict after each piece, fed in turn.
QList<TVerdict> Feed(const QList<QByteArray>& pieces) {
    // One meter takes all the pieces, because its counts carry over from one to the next.
    TRequestMeter meter(kHeadLimit, kBodyLimit);
    QList<TVerdict> verdicts;
    for (const QByteArray& piece : pieces) {
        verdicts.append(meter.Take(piece));
    }
    return verdicts;
}

}  // namespace

class RequestMeterTest : public QObject {
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void headFields_data();
    void headFields();
    void headOnlyReportedOnce();
};

void RequestMeterTest::verdicts_data() {
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QList<TVerdict>>("expected");

    const TVerdict more = TVerdict::NeedMore;
    const TVerdict head = TVerdict::HeadComplete;
    QTest::newRow("whole head at once")
        << QList<QByteArray>{"GET / HTTP/1.1\r\nHost: a\r\n\r\n"} << QList{head};
    // The blank line that ends the head is itself split over three pieces, so the end has to be
    // recognised across calls and not within a single piece.
    QTest::newRow("head in pieces")
        << QList<QByteArray>{"GET / HT", "TP/1.1\r\nHost: a\r", "\n\r", "\n"}
        << QList{more, more, more, head};
    QTest::newRow("bare line feeds")
        << QList<QByteArray>{"GET / HTTP/1.1\nHost: a\n\n"} << QList{head};
    QTest::newRow("no fields") << QList<QByteArray>{"GET / HTTP/1.0\r\n\r\n"} << QList{head};
    // The skipped line ends bring no verdict of their own. They do use up the head's limit, as the
    // row of endless line ends shows with 40 bytes and then 80.
    QTest::newRow("line ends before the request are skipped")
        << QList<QByteArray>{"\r\n\r\n", "GET / HTTP/1.1\r\n\r\n"} << QList{more, head};
    // The request line takes 16 bytes, "X: " 3 and the closing line ends 4, which makes 23. With
    // 41 letters the head is exactly 64 bytes.
    QTest::newRow("head at the limit")
        << QList<QByteArray>{"GET / HTTP/1.1\r\nX: " + QByteArray(64 - 23, 'a') + "\r\n\r\n"}
        << QList{head};
    QTest::newRow("head one past the limit")
        << QList<QByteArray>{"GET / HTTP/1.1\r\nX: " + QByteArray(64 - 22, 'a') + "\r\n\r\n"}
        << QList{TVerdict::HeadTooLarge};
    QTest::newRow("head that never ends")
        << QList<QByteArray>{"GET / HTTP/1.1\r\n", QByteArray(40, 'x'), QByteArray(40, 'x')}
        << QList{more, more, TVerdict::HeadTooLarge};
    QTest::newRow("endless line ends count")
        << QList<QByteArray>{QByteArray(40, '\n'), QByteArray(40, '\n')}
        << QList{more, TVerdict::HeadTooLarge};
    // The full body still gives NeedMore: the meter has nothing further to report while the count
    // stays within 32.
    QTest::newRow("declared body at the limit")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nContent-Length: 32\r\n\r\n", QByteArray(32, 'b')}
        << QList{head, more};
    // The declared length alone is enough for the refusal; not one byte of the body has come.
    QTest::newRow("declared body past the limit")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nContent-Length: 33\r\n\r\n"}
        << QList{TVerdict::BodyTooLarge};
    QTest::newRow("declared length not a number")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n"}
        << QList{TVerdict::Malformed};
    // The chunk framing counts as well as the data. The pieces are 22 and 20 bytes, 42 in all,
    // which is past 32, though the data alone would be 16 + 16 = 32 and within it.
    QTest::newRow("chunked body counted as it comes")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
                             "10\r\n" + QByteArray(16, 'c') + "\r\n",
                             "10\r\n" + QByteArray(16, 'c')}
        << QList{head, more, TVerdict::BodyTooLarge};
    // The piece is 80 bytes, but only the 47 of the head are held against the head's limit. The
    // other 33 count as body, and that refusal takes the place of HeadComplete.
    QTest::newRow("body with the head's last bytes")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" +
                             QByteArray(33, 'c')}
        << QList{TVerdict::BodyTooLarge};
    QTest::newRow("bytes after a request without a body count too")
        << QList<QByteArray>{"GET / HTTP/1.1\r\n\r\n", QByteArray(32, 'g'), "g"}
        << QList{head, more, TVerdict::BodyTooLarge};
}

void RequestMeterTest::verdicts() {
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<TVerdict>, expected);
    QCOMPARE(Feed(pieces), expected);
}

void RequestMeterTest::headFields_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("asksUpgrade");
    // -1 stands for a head that declares no length.
    QTest::addColumn<qint64>("contentLength");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("endsWithCrLf");

    QTest::newRow("websocket handshake")
        << QByteArray(
               "GET /api/ws?t=1 HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n")
        << QByteArray("GET") << "/api/ws" << true << qint64(-1) << false << true;
    // The last line end is a bare line feed, so this is the row where EndsWithCrLf is false. The
    // option is found in a list and in any case.
    QTest::newRow("upgrade among other connection options")
        << QByteArray("GET / HTTP/1.1\r\nConnection: keep-alive, UPGRADE\r\n\n")
        << QByteArray("GET") << "/" << true << qint64(-1) << false << false;
    // An Upgrade field is enough here, whatever protocol it names and with no Connection field
    // beside it.
    QTest::newRow("upgrade field alone")
        << QByteArray("GET /x HTTP/1.1\r\nupgrade: h2c\r\n\r\n") << QByteArray("GET") << "/x"
        << true << qint64(-1) << false << true;
    QTest::newRow("upgrade in a second connection field")
        << QByteArray("GET / HTTP/1.1\r\nConnection: close\r\nConnection: upgrade\r\n\r\n")
        << QByteArray("GET") << "/" << true << qint64(-1) << false << true;
    QTest::newRow("post with a body")
        << QByteArray("POST /api/apply HTTP/1.1\r\ncontent-length:  12 \r\n\r\n")
        << QByteArray("POST") << "/api/apply" << false << qint64(12) << false << true;
    QTest::newRow("chunked") << QByteArray(
                                    "POST / HTTP/1.1\r\nTransfer-Encoding: gzip, Chunked\r\n\r\n")
                             << QByteArray("POST") << "/" << false << qint64(-1) << true << true;
    QTest::newRow("spaces around the target")
        << QByteArray("GET   /a/b   HTTP/1.1\r\n\r\n") << QByteArray("GET") << "/a/b" << false
        << qint64(-1) << false << true;
}

void RequestMeterTest::headFields() {
    QFETCH(QByteArray, head);
    // The handshake row's head is 69 bytes, more than kHeadLimit would let through.
    TRequestMeter meter(4096, 4096);
    QCOMPARE(meter.Take(head), TVerdict::HeadComplete);
    QTEST(meter.Head().Method(), "method");
    QTEST(meter.Head().Url().path(), "path");
    QTEST(meter.Head().AsksUpgrade(), "asksUpgrade");
    QTEST(meter.Head().ContentLength(), "contentLength");
    QTEST(meter.Head().IsChunked(), "chunked");
    QTEST(meter.Head().EndsWithCrLf(), "endsWithCrLf");
}

void RequestMeterTest::headOnlyReportedOnce() {
    TRequestMeter meter(kHeadLimit, kBodyLimit);
    QCOMPARE(meter.Take("GET / HTTP/1.1\r\n\r\n"), TVerdict::HeadComplete);
    // The second request is taken for 18 bytes of body, within the limit of 32, and so brings no
    // new HeadComplete.
    QCOMPARE(meter.Take("GET / HTTP/1.1\r\n\r\n"), TVerdict::NeedMore);
}

QTEST_APPLESS_MAIN(RequestMeterTest)
#include "RequestMeterTest.moc"
