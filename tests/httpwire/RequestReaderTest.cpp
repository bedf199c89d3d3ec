/*
 * Feeds HTTP requests to TRequestReader as raw bytes and checks what it makes of them. Bytes go in
 * through Take, whose verdict says whether more are needed, the request is whole, or it is refused
 * and on what ground. Once the verdict is no longer NeedMore, the tests read the parsed head, the
 * body and the bytes left over from the same reader. A reader carries its state from one Take to
 * the next, so each data row gets a fresh one. The tables hold the cases, and the short test
 * methods below them run one row at a time.
 */
#include <QtTest>

#include "httpwire/RequestHead.h"
#include "httpwire/RequestReader.h"

// QTest keeps column values as QVariant, so the verdict type has to be known to the meta-type
// system. The macro has to stand at global scope, ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(TRequestReader::TVerdict)

namespace {

// Small enough that a row can reach the limit with a short literal. The rows that use it count
// their bytes against 64, so changing it means reworking them.
constexpr qsizetype kHeadLimit = 64;
// Applies to the body alone: a 48-byte head followed by 32 bytes of body passes, although together
// they exceed both limits.
constexpr qsizetype kBodyLimit = 32;

using TVerdict = TRequestReader::TVerdict;

// The verdict after each piece, fed in turn.
QList<TVerdict> Feed(const QList<QByteArray>& pieces) {
    // The head limit comes first, then the body limit. Both have the same type, so swapping them
    // would still compile.
    TRequestReader reader(kHeadLimit, kBodyLimit);
    QList<TVerdict> verdicts;
    for (const QByteArray& piece : pieces) {
        // Feeding goes on after a final verdict too, so a row can also state what a finished
        // reader answers to further bytes.
        verdicts.append(reader.Take(piece));
    }
    return verdicts;
}

}  // namespace

class RequestReaderTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs the private slots as tests and finds a test's rows by name: the slot with the
    // suffix _data fills the table for the one without it. Renaming one of a pair without the
    // other cuts the test off from its rows.
    void verdicts_data();
    void verdicts();
    void refusals_data();
    void refusals();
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
    // A row pairs the pieces with exactly one expected verdict per piece. Lists of different
    // length compare unequal, so a forgotten verdict fails the row.
    QTest::newRow("whole head at once")
        << QList<QByteArray>{"GET / HTTP/1.1\r\nHost: a\r\n\r\n"} << QList{whole};
    // The cuts fall inside the version and inside both closing CRLF pairs, so the reader has to
    // recognise the end of the head across calls to Take.
    QTest::newRow("head in pieces")
        << QList<QByteArray>{"GET / HT", "TP/1.1\r\nHost: a\r", "\n\r", "\n"}
        << QList{more, more, more, whole};
    QTest::newRow("bare line feeds")
        << QList<QByteArray>{"GET / HTTP/1.1\nHost: a\n\n"} << QList{whole};
    QTest::newRow("no fields") << QList<QByteArray>{"GET / HTTP/1.0\r\n\r\n"} << QList{whole};
    QTest::newRow("line ends before the request are skipped")
        << QList<QByteArray>{"\r\n\r\n", "GET / HTTP/1.1\r\nHost: a\r\n\r\n"} << QList{more, whole};
    // The fixed parts take 26 bytes: 16 for the request line with its CRLF, 6 for "Host: " and 4
    // for the two CRLFs at the end. With 38 letters the head is exactly 64 bytes, so the limit is
    // inclusive and counts the blank line.
    QTest::newRow("head at the limit")
        << QList<QByteArray>{"GET / HTTP/1.1\r\nHost: " + QByteArray(64 - 26, 'a') + "\r\n\r\n"}
        << QList{whole};
    QTest::newRow("head one past the limit")
        << QList<QByteArray>{"GET / HTTP/1.1\r\nHost: " + QByteArray(64 - 25, 'a') + "\r\n\r\n"}
        << QList{TVerdict::HeadTooLarge};
    // The first two pieces make 16 + 40 = 56 bytes, still within 64. The third brings 96, and the
    // reader must refuse without having seen a blank line, or a client could make it buffer
    // forever.
    QTest::newRow("head that never ends")
        << QList<QByteArray>{"GET / HTTP/1.1\r\n", QByteArray(40, 'x'), QByteArray(40, 'x')}
        << QList{more, more, TVerdict::HeadTooLarge};
    // Skipped line ends still use up the head's allowance: 40 bytes pass, 80 do not.
    QTest::newRow("endless line ends count")
        << QList<QByteArray>{QByteArray(40, '\n'), QByteArray(40, '\n')}
        << QList{more, TVerdict::HeadTooLarge};
    // The head is 48 bytes and declares 32 bytes of body. After 31 of them the reader still waits,
    // and the last one completes the request.
    QTest::newRow("declared body at the limit, in pieces")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 32\r\n\r\n",
                             QByteArray(31, 'b'), "b"}
        << QList{more, more, whole};
    QTest::newRow("body with the head's last bytes")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\nabc"}
        << QList{whole};
    // The verdict comes from the declared length alone, since no byte of the body has been sent.
    QTest::newRow("declared body past the limit")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 33\r\n\r\n"}
        << QList{TVerdict::BodyTooLarge};
    QTest::newRow("declared length not a number")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 1x\r\n\r\n"}
        << QList{TVerdict::Malformed};
    QTest::newRow("a chunked body needs a length instead")
        << QList<
               QByteArray>{"POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n"}
        << QList{TVerdict::LengthRequired};
    // The second piece is longer than both limits together, yet draws NeedMore and not a refusal:
    // once the request is complete, later bytes are not measured or parsed.
    QTest::newRow("nothing is read after the request")
        << QList<QByteArray>{"GET / HTTP/1.1\r\nHost: a\r\n\r\n", QByteArray(100, 'g')}
        << QList{whole, more};
}

void RequestReaderTest::verdicts() {
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<TVerdict>, expected);
    QCOMPARE(Feed(pieces), expected);
}

void RequestReaderTest::refusals_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<TVerdict>("verdict");

    const TVerdict bad = TVerdict::Malformed;
    // These building blocks are sound by themselves, so a row is refused for the one thing it
    // changes. The blank line that ends the head is left out here and added by the test method.
    const QByteArray line = "GET / HTTP/1.1\r\n";
    const QByteArray host = "Host: a\r\n";
    const QByteArray post = "POST / HTTP/1.1\r\n" + host;
    // The request line: method, target and version, one space apart.
    QTest::newRow("two spaces before the target")
        << QByteArray("GET  / HTTP/1.1\r\n") + host << bad;
    QTest::newRow("spaces around the target")
        << QByteArray("GET   /a/b   HTTP/1.1\r\n") + host << bad;
    QTest::newRow("a space at the end") << QByteArray("GET / HTTP/1.1 \r\n") + host << bad;
    QTest::newRow("a space before the method") << QByteArray(" GET / HTTP/1.1\r\n") + host << bad;
    QTest::newRow("tabs between the words") << QByteArray("GET\t/\tHTTP/1.1\r\n") + host << bad;
    QTest::newRow("no version") << QByteArray("GET /\r\n") + host << bad;
    QTest::newRow("no target") << QByteArray("GET HTTP/1.1\r\n") + host << bad;
    QTest::newRow("a method that is not a token") << QByteArray("G(T / HTTP/1.1\r\n") + host << bad;
    QTest::newRow("a control character in the target")
        << QByteArray("GET /\x01 HTTP/1.1\r\n") + host << bad;
    QTest::newRow("a version of letters") << QByteArray("GET / HTTP/x.y\r\n") + host << bad;
    QTest::newRow("a version in lowercase") << QByteArray("GET / http/1.1\r\n") + host << bad;
    QTest::newRow("a version of two digits") << QByteArray("GET / HTTP/1.10\r\n") + host << bad;
    QTest::newRow("another protocol") << QByteArray("GET / FTP/1.1\r\n") + host << bad;
    // A version of the right form but not 1.0 or 1.1 gets its own verdict, apart from the
    // malformed versions above.
    QTest::newRow("HTTP/2.0") << QByteArray("GET / HTTP/2.0\r\n") + host
                              << TVerdict::VersionUnsupported;
    QTest::newRow("HTTP/0.9") << QByteArray("GET / HTTP/0.9\r\n") + host
                              << TVerdict::VersionUnsupported;
    QTest::newRow("HTTP/1.2") << QByteArray("GET / HTTP/1.2\r\n") + host
                              << TVerdict::VersionUnsupported;
    // Fields: a token, a colon straight after it, a value without control characters.
    QTest::newRow("a space before the colon") << line + "Host : a\r\n" << bad;
    QTest::newRow("a tab before the colon") << line + host + "X\t: a\r\n" << bad;
    QTest::newRow("a space inside the name") << line + host + "X Y: a\r\n" << bad;
    QTest::newRow("a length with a space before the colon") << post + "Content-Length : 23\r\n"
                                                            << bad;
    QTest::newRow("an empty name") << line + host + ": a\r\n" << bad;
    QTest::newRow("a line without a colon") << line + host + "Xa\r\n" << bad;
    QTest::newRow("a slash in the name") << line + host + "X/Y: a\r\n" << bad;
    QTest::newRow("a bracket in the name") << line + host + "X[1]: a\r\n" << bad;
    QTest::newRow("a byte past ASCII in the name") << line + host + "X\xC3\xA9: a\r\n" << bad;
    // The length is given because the literal holds a NUL, at which QByteArray would otherwise
    // stop: "X: a", NUL, "b", CR and LF make 8 bytes.
    QTest::newRow("NUL in a value") << line + host + QByteArray("X: a\0b\r\n", 8) << bad;
    QTest::newRow("a bare CR in a value") << line + host + "X: a\rb\r\n" << bad;
    QTest::newRow("a bare CR ending a line") << line + host + "X: a\r\r\n" << bad;
    QTest::newRow("a bare CR in the request line")
        << QByteArray("GET /\r HTTP/1.1\r\n") + host << bad;
    QTest::newRow("an escape in a value") << line + host + "X: a\x1b[2J\r\n" << bad;
    QTest::newRow("DEL in a value") << line + host + "X: a\x7f\r\n" << bad;
    QTest::newRow("a folded line") << line + host + "X: a\r\n b\r\n" << bad;
    QTest::newRow("a folded line by a tab") << line + host + "X: a\r\n\tb\r\n" << bad;
    QTest::newRow("a space before the first field") << line + " Host: a\r\n" << bad;
    // One Host on HTTP/1.1, at most one on HTTP/1.0.
    QTest::newRow("no Host") << line << bad;
    QTest::newRow("two Hosts") << line + host + host << bad;
    QTest::newRow("a Host with a space") << line + "Host: a b\r\n" << bad;
    QTest::newRow("a Host with a path") << line + "Host: a/b\r\n" << bad;
    QTest::newRow("a Host with a user") << line + "Host: u@a\r\n" << bad;
    // Brackets and colons are allowed in a Host, while a space, a slash and an at sign are refused
    // above.
    QTest::newRow("a Host of IPv6 and a port") << line + "Host: [::1]:8730\r\n"
                                               << TVerdict::Complete;
    QTest::newRow("an empty Host") << line + "Host:\r\n" << TVerdict::Complete;
    QTest::newRow("two Hosts on HTTP/1.0") << "GET / HTTP/1.0\r\n" + host + host << bad;
    QTest::newRow("two Authorizations")
        << line + host + "Authorization: Bearer a\r\nAuthorization: Bearer b\r\n"
        << bad;
    // The body's framing: one length of digits, or a chunked coding this server does not take.
    QTest::newRow("a signed length") << post + "Content-Length: +23\r\n" << bad;
    QTest::newRow("a negative length") << post + "Content-Length: -1\r\n" << bad;
    QTest::newRow("a length in hexadecimal") << post + "Content-Length: 0x10\r\n" << bad;
    QTest::newRow("an empty length") << post + "Content-Length:\r\n" << bad;
    QTest::newRow("a list of lengths") << post + "Content-Length: 3, 3\r\n" << bad;
    QTest::newRow("two lengths") << post + "Content-Length: 3\r\nContent-Length: 3\r\n" << bad;
    // The value does not fit in 64 bits. It still has to count as too large, not wrap round to a
    // small length or pass for a malformed one.
    QTest::newRow("a length past every number")
        << post + "Content-Length: 99999999999999999999999\r\n"
        << TVerdict::BodyTooLarge;
    QTest::newRow("chunked") << post + "Transfer-Encoding: chunked\r\n" << TVerdict::LengthRequired;
    QTest::newRow("chunked in capitals") << post + "Transfer-Encoding: CHUNKED\r\n"
                                         << TVerdict::LengthRequired;
    QTest::newRow("gzip") << post + "Transfer-Encoding: gzip\r\n" << TVerdict::CodingUnknown;
    QTest::newRow("gzip, then chunked") << post + "Transfer-Encoding: gzip, chunked\r\n"
                                        << TVerdict::CodingUnknown;
    // Repeated Transfer-Encoding fields are judged together: stopping at the first would see just
    // "chunked" and answer LengthRequired.
    QTest::newRow("gzip in a second field")
        << post + "Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n"
        << TVerdict::CodingUnknown;
    QTest::newRow("identity") << post + "Transfer-Encoding: identity\r\n"
                              << TVerdict::CodingUnknown;
    QTest::newRow("chunked twice") << post + "Transfer-Encoding: chunked, chunked\r\n" << bad;
    QTest::newRow("an empty coding") << post + "Transfer-Encoding:\r\n" << bad;
    // Two framings at once would leave the end of the body open to two readings, so the head is
    // malformed, whichever of the two might be usable alone.
    QTest::newRow("chunked with a length")
        << post + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n"
        << bad;
    // There is no Host here, which HTTP/1.0 permits, so the refusal is due to the coding.
    QTest::newRow("chunked on HTTP/1.0")
        << QByteArray("POST / HTTP/1.0\r\nTransfer-Encoding: chunked\r\n") << bad;
    // What is taken.
    QTest::newRow("HTTP/1.0 without Host")
        << QByteArray("GET / HTTP/1.0\r\n") << TVerdict::Complete;
    // The blanks around a value are dropped before the value is checked, since a space inside a
    // Host is refused.
    QTest::newRow("spaces and tabs around a value") << line + "Host: \t a \t\r\n"
                                                    << TVerdict::Complete;
    QTest::newRow("bytes past ASCII in a value") << line + host + "X: \xE6\x99\x82\r\n"
                                                 << TVerdict::Complete;
    QTest::newRow("a name of every token character") << line + host + "!#$%&'*+-.^_`|~09azAZ: a\r\n"
                                                     << TVerdict::Complete;
    QTest::newRow("an empty value") << line + host + "X:\r\n" << TVerdict::Complete;
    QTest::newRow("a colon in a value") << line + "Host: a:8080\r\n" << TVerdict::Complete;
    QTest::newRow("an absolute target")
        << QByteArray("GET http://a/api/status HTTP/1.1\r\n") + host << TVerdict::Complete;
}

void RequestReaderTest::refusals() {
    QFETCH(QByteArray, head);
    // Both limits lie far above the size of any head in the table, so HeadTooLarge cannot mask the
    // verdict a row is about.
    TRequestReader reader(4096, 4096);
    QTEST(reader.Take(head + "\r\n"), "verdict");
    QFETCH(TVerdict, verdict);
    // A malformed head says why; a sound one has nothing to say.
    if (verdict == TVerdict::Malformed || verdict == TVerdict::Complete) {
        // Compares two booleans: the problem text must be empty for Complete and non-empty for
        // Malformed. The other verdicts are left out, so nothing is asserted about their text.
        QCOMPARE(QByteArrayView(reader.Problem()).isEmpty(), verdict == TVerdict::Complete);
    }
}

void RequestReaderTest::headFields_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("asksWebSocket");
    QTest::addColumn<qint64>("contentLength");
    QTest::addColumn<bool>("chunked");

    // The path comes without the query, and a length of -1 means that none was declared. A bare
    // literal streamed into a row becomes a QString, which suits the path column; the byte columns
    // need an explicit QByteArray.
    QTest::newRow("websocket handshake")
        << QByteArray(
               "GET /api/ws?t=1 HTTP/1.1\r\nHost: a\r\nUpgrade: websocket\r\n"
               "Connection: Upgrade\r\n\r\n")
        << QByteArray("GET") << "/api/ws" << true << qint64(-1) << false;
    QTest::newRow("websocket in another case")
        << QByteArray(
               "GET / HTTP/1.1\r\nHost: a\r\nConnection: keep-alive, UPGRADE\r\n"
               "upgrade: WebSocket\n\n")
        << QByteArray("GET") << "/" << true << qint64(-1) << false;
    // There is no Connection field here, and the answer is still true: AsksWebSocket goes by the
    // Upgrade list alone and is looser than the full handshake check.
    QTest::newRow("websocket in a list")
        << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nUpgrade: foo/2 ,websocket\r\n\r\n")
        << QByteArray("GET") << "/" << true << qint64(-1) << false;
    QTest::newRow("a protocol whose name holds websocket")
        << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nUpgrade: websocketx\r\n\r\n")
        << QByteArray("GET") << "/" << false << qint64(-1) << false;
    QTest::newRow("an upgrade to HTTP/2")
        << QByteArray("GET /x HTTP/1.1\r\nHost: a\r\nConnection: Upgrade\r\nUpgrade: h2c\r\n\r\n")
        << QByteArray("GET") << "/x" << false << qint64(-1) << false;
    QTest::newRow("a connection upgrade alone")
        << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nConnection: upgrade\r\n\r\n")
        << QByteArray("GET") << "/" << false << qint64(-1) << false;
    QTest::newRow("post with a body")
        << QByteArray(
               "POST /api/apply HTTP/1.1\r\nHost: a\r\ncontent-length:  12 \r\n\r\n"
               "123456789012")
        << QByteArray("POST") << "/api/apply" << false << qint64(12) << false;
    QTest::newRow("chunked")
        << QByteArray("POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: Chunked\r\n\r\n")
        << QByteArray("POST") << "/" << false << qint64(-1) << true;
    // Codings are compared as whole tokens, so a name that merely ends in "chunked" does not
    // count.
    QTest::newRow("a coding whose name holds chunked")
        << QByteArray("POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: x-chunked\r\n\r\n")
        << QByteArray("POST") << "/" << false << qint64(-1) << false;
}

void RequestReaderTest::headFields() {
    QFETCH(QByteArray, head);
    TRequestReader reader(4096, 4096);
    // Not compared with Complete, because the rows with a transfer coding end in a refusal. Their
    // heads are parsed all the same, and the next check expects no fault in them.
    QVERIFY(reader.Take(head) != TVerdict::NeedMore);
    QCOMPARE(reader.Head().Fault(), TRequestHead::TFault::None);
    QTEST(reader.Head().Method(), "method");
    QTEST(reader.Head().Url().path(), "path");
    QTEST(reader.Head().AsksWebSocket(), "asksWebSocket");
    QTEST(reader.Head().ContentLength(), "contentLength");
    QTEST(reader.Head().IsChunked(), "chunked");
}

void RequestReaderTest::fieldsAreCounted() {
    // Well within the head's bytes, a head of many short fields is refused all the same.
    const auto head = [](int fields) {
        // Host is the first field, hence one less of the short ones. A hundred fields make 16 + 9
        // + 99 * 3 + 2 = 324 bytes, far below 4096, so the refusal at 101 can come only from the
        // count.
        return "GET / HTTP/1.1\r\nHost: a\r\n" + QByteArray("a:\n").repeated(fields - 1) + "\r\n";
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
        << QList<QByteArray>{"GET / HTTP/1.1\r\nHost: a\r\n\r\n"} << QByteArray() << QByteArray();
    // The first piece carries the head and 4 bytes of body, then come 5 and 1, which gives the
    // declared 10.
    QTest::newRow("a body in pieces")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 10\r\n\r\n[\"--",
                             "next\"", "]"}
        << QByteArray(R"(["--next"])") << QByteArray();
    // Without a declared length the body is empty. What follows the head is kept in Rest, from
    // where a WebSocket can take over frames that arrived early.
    QTest::newRow("a frame after a handshake")
        << QList<QByteArray>{"GET /ws HTTP/1.1\r\nHost: a\r\nUpgrade: websocket\r\n\r\n\x81\x80"}
        << QByteArray() << QByteArray("\x81\x80");
    QTest::newRow("bytes after the declared body")
        << QList<QByteArray>{"POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 2\r\n\r\nabcd"}
        << QByteArray("ab") << QByteArray("cd");
}

void RequestReaderTest::bodyAndRest() {
    QFETCH(QList<QByteArray>, pieces);
    TRequestReader reader(kHeadLimit, kBodyLimit);
    // Starts as NeedMore so that a row without pieces would fail. Only the verdict on the last
    // piece is kept and checked.
    TVerdict verdict = TVerdict::NeedMore;
    for (const QByteArray& piece : pieces) {
        verdict = reader.Take(piece);
    }
    QCOMPARE(verdict, TVerdict::Complete);
    QTEST(reader.Body(), "body");
    QTEST(reader.Rest(), "rest");
}

// The reader works on bytes in memory and needs no event loop, so no application object is
// created. The moc file is included below because the Q_OBJECT class lives in this source file.
QTEST_APPLESS_MAIN(RequestReaderTest)
#include "RequestReaderTest.moc"
