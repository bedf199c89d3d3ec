/*
 * Checks the server side of a WebSocket from the handshake to the closing frame. The lower layers
 * are tested on plain bytes: the handshake check on a parsed head, and TWebSocketFrameReader on
 * frames built by the helpers below. TWebSocket itself is tested over a loopback TCP connection,
 * where a raw client socket writes masked frames and compares the exact bytes that come back.
 * Spies and connections are set up before Start, because Start is what lets frames reach the
 * owner. Waiting is done with the QTRY macros, which run the event loop that both sockets depend
 * on.
 */
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

#include "httpwire/RequestHead.h"
#include "httpwire/WebSocket.h"
#include "httpwire/WebSocketFrameReader.h"
#include "httpwire/WebSocketHandshake.h"

// Both fault types are used as data columns, so they have to be registered at global scope before
// the tables are built.
Q_DECLARE_METATYPE(TWebSocketFrameReader::TFault)
Q_DECLARE_METATYPE(TWebSocketHandshakeFault)

namespace {

using TOpcode = TWebSocketFrameReader::TOpcode;
using TFault = TWebSocketFrameReader::TFault;

// Above 125, so a payload at the limit already needs the 16-bit length form.
constexpr quint64 kLimit = 200;
// An upper bound for a slow machine: the waits end as soon as their condition holds.
constexpr int kWaitMs = 10'000;
// The top bit of a frame's first byte, which marks the last fragment of a message. The opcode sits
// in the low four bits, so the two can be joined with OR.
constexpr quint8 kFinal = 0x80;

// A frame as a browser sends it: masked, the length in as few bytes as it fits.
QByteArray ClientFrame(quint8 firstByte, const QByteArray& payload, bool masked = true) {
    const QByteArray mask("\x12\x34\x56\x78", 4);
    QByteArray frame(1, static_cast<char>(firstByte));
    const quint8 maskBit = masked ? 0x80 : 0x00;
    const auto length = static_cast<quint64>(payload.size());
    if (length < 126) {
        frame.append(static_cast<char>(maskBit | length));
    } else {
        // 126 announces that the length follows in two bytes, high byte first: 201 becomes 0x00
        // 0xC9.
        frame.append(static_cast<char>(maskBit | 126));
        frame.append(static_cast<char>(length >> 8));
        frame.append(static_cast<char>(length & 0xFF));
    }
    if (!masked) {
        return frame + payload;
    }
    frame += mask;
    for (qsizetype i = 0; i < payload.size(); ++i) {
        // The four mask bytes repeat over the payload. The first byte of "p" goes out as 0x70 ^
        // 0x12 = 0x62, and the reader gets it back by the same XOR.
        frame.append(static_cast<char>(payload[i] ^ mask[i % 4]));
    }
    return frame;
}

QByteArray Final(TOpcode opcode, const QByteArray& payload) {
    return ClientFrame(kFinal | static_cast<quint8>(opcode), payload);
}

// A header announcing a 64-bit payload length, with its mask and no payload.
QByteArray LongHeader(quint64 length) {
    // The second byte is the mask bit plus 127, which announces an eight-byte length. The loop
    // then writes that length from its highest byte down.
    QByteArray header("\x82\xFF", 2);
    for (int shift = 56; shift >= 0; shift -= 8) {
        header.append(static_cast<char>((length >> shift) & 0xFF));
    }
    return header + QByteArray("\x00\x00\x00\x00", 4);
}

// A closing frame's payload: the code, big-endian, then the reason.
QByteArray ClosePayload(quint16 code, const QByteArray& reason = {}) {
    QByteArray payload;
    // 1000 is 0x03E8, so its payload starts with 0x03 0xE8.
    payload.append(static_cast<char>(code >> 8));
    payload.append(static_cast<char>(code & 0xFF));
    return payload + reason;
}

// A connected pair on loopback: the server's end wrapped as a WebSocket, the client's raw.
struct TSocketPair {
    // A constructor cannot use QVERIFY to fail the test. If no connection arrives, server stays
    // null, and each test has to check it before going on.
    TSocketPair() {
        listener.listen(QHostAddress::LocalHost);
        client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        if (!listener.waitForNewConnection(kWaitMs)) {
            return;
        }
        server =
            std::make_unique<TWebSocket>(listener.nextPendingConnection(), QByteArray(), kLimit);
        // Collects what the client receives as the event loop delivers it. TCP may split a frame,
        // so tests wait for received to reach the whole expected value.
        QObject::connect(&client, &QTcpSocket::readyRead, [this] { received += client.readAll(); });
    }

    QTcpServer listener;
    QTcpSocket client;
    // Declared after the listener and therefore destroyed before it. Qt makes an accepted socket a
    // child of its QTcpServer, so the listener has to outlive the object that uses the socket.
    std::unique_ptr<TWebSocket> server;
    QByteArray received;
};

}  // namespace

class WebSocketTest : public QObject {
    Q_OBJECT

private slots:
    void handshakeFaults_data();
    void handshakeFaults();
    void framesRead_data();
    void framesRead();
    void faults_data();
    void faults();
    void fragmentedMessageIsAssembled();
    void textGoesOutUnmasked();
    void peerBreakingTheProtocolIsClosed_data();
    void peerBreakingTheProtocolIsClosed();
    void closeAnswers_data();
    void closeAnswers();
    void peersCloseIsAnswered_data();
    void peersCloseIsAnswered();
    void framesWithTheHandshakeWaitForStart();
};

void WebSocketTest::handshakeFaults_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<TWebSocketHandshakeFault>("fault");

    const QByteArray line = "GET /ws HTTP/1.1\r\n";
    const QByteArray host = "Host: a\r\n";
    const QByteArray upgrade = "Upgrade: websocket\r\nConnection: Upgrade\r\n";
    // 24 base64 characters with two of padding stand for 16 bytes, the size a handshake key must
    // have. The row with 20 characters and no padding has 15 and is refused.
    const QByteArray key = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    const QByteArray version = "Sec-WebSocket-Version: 13\r\n";
    const TWebSocketHandshakeFault none = TWebSocketHandshakeFault::None;
    const TWebSocketHandshakeFault no = TWebSocketHandshakeFault::NotHandshake;
    const TWebSocketHandshakeFault unspoken = TWebSocketHandshakeFault::VersionNotSpoken;
    QTest::newRow("a browser's") << line + host + upgrade + key + version << none;
    QTest::newRow("tokens in lists and other cases")
        << line + host + "upgrade: foo, WebSocket\r\nconnection: keep-alive, UPGRADE\r\n" + key +
               version
        << none;
    // The Connection value is matched by whole tokens; a search for "upgrade" inside the text
    // would wrongly accept this one.
    QTest::newRow("Connection: NoUpgrade")
        << line + host + "Upgrade: websocket\r\nConnection: NoUpgrade\r\n" + key + version << no;
    QTest::newRow("no Connection") << line + host + "Upgrade: websocket\r\n" + key + version << no;
    QTest::newRow("Upgrade: websockets")
        << line + host + "Upgrade: websockets\r\nConnection: Upgrade\r\n" + key + version << no;
    QTest::newRow("no key") << line + host + upgrade + version << no;
    QTest::newRow("two keys") << line + host + upgrade + key + key + version << no;
    QTest::newRow("a key of fifteen bytes")
        << line + host + upgrade + "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25j\r\n" + version << no;
    // The Host is kept here and dropped in the next row, to show that the version alone rules out
    // the handshake.
    QTest::newRow("HTTP/1.0") << "GET /ws HTTP/1.0\r\n" + host + upgrade + key + version << no;
    QTest::newRow("HTTP/1.0 without Host")
        << "GET /ws HTTP/1.0\r\n" + upgrade + key + version << no;
    QTest::newRow("POST") << "POST /ws HTTP/1.1\r\n" + host + upgrade + key + version << no;
    QTest::newRow("a body") << line + host + upgrade + key + version + "Content-Length: 3\r\n"
                            << no;
    // From here on everything but the version field is in order, so the fault is VersionNotSpoken
    // and not NotHandshake. That holds for a missing version, and for 13 given twice, as well as
    // for a wrong one.
    QTest::newRow("version 8") << line + host + upgrade + key + "Sec-WebSocket-Version: 8\r\n"
                               << unspoken;
    QTest::newRow("no version") << line + host + upgrade + key << unspoken;
    QTest::newRow("two versions") << line + host + upgrade + key + version + version << unspoken;
    QTest::newRow("two versions in a list")
        << line + host + upgrade + key + "Sec-WebSocket-Version: 13, 8\r\n"
        << unspoken;
}

void WebSocketTest::handshakeFaults() {
    QFETCH(QByteArray, head);
    // The head is parsed directly, without a TRequestReader. The blank line that the rows leave
    // out is added here.
    QTEST(WebSocketHandshakeFault(TRequestHead(head + "\r\n")), "fault");
}

void WebSocketTest::framesRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("opcode");
    QTest::addColumn<bool>("final");
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("text") << Final(TOpcode::Text, "hello") << 1 << true << QByteArray("hello");
    QTest::newRow("empty") << Final(TOpcode::Text, {}) << 1 << true << QByteArray();
    // 200 bytes equal kLimit, so the limit is inclusive. They also go through the two-byte length.
    QTest::newRow("16-bit length at the limit")
        << Final(TOpcode::Binary, QByteArray(200, 'b')) << 2 << true << QByteArray(200, 'b');
    // The frame reader hands out a fragment as it is, with final unset. Joining fragments is left
    // to TWebSocket.
    QTest::newRow("first of a fragmented message")
        << ClientFrame(static_cast<quint8>(TOpcode::Text), "he") << 1 << false << QByteArray("he");
    QTest::newRow("ping") << Final(TOpcode::Ping, "p") << 9 << true << QByteArray("p");
}

void WebSocketTest::framesRead() {
    QFETCH(QByteArray, bytes);
    // Byte by byte: nothing comes out before the frame is whole.
    TWebSocketFrameReader reader(kLimit);
    // Stops one byte short of the end. For "hello" the frame has 2 + 4 + 5 = 11 bytes, and the
    // first 10 must yield nothing.
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        reader.Append(bytes.sliced(i, 1));
        QVERIFY(!reader.Next());
    }
    reader.Append(bytes.sliced(bytes.size() - 1));
    const std::optional<TWebSocketFrameReader::TFrame> frame = reader.Next();
    QVERIFY(frame);
    QTEST(static_cast<int>(frame->opcode), "opcode");
    QTEST(frame->final, "final");
    QTEST(frame->payload, "payload");
    QVERIFY(!reader.Next());
    // Next returns nothing both while waiting and after a fault, so Fault is what tells the two
    // apart.
    QCOMPARE(reader.Fault(), TFault::None);
}

void WebSocketTest::faults_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TFault>("fault");

    QTest::newRow("unmasked") << ClientFrame(0x81, "x", false) << TFault::Protocol;
    // 0xC1 is the final bit, the text opcode and 0x40, a reserved bit that no extension has given
    // a meaning.
    QTest::newRow("a reserved bit") << ClientFrame(0xC1, "x") << TFault::Protocol;
    QTest::newRow("an unknown opcode") << ClientFrame(0x83, "x") << TFault::Protocol;
    QTest::newRow("a fragmented ping") << ClientFrame(0x09, "x") << TFault::Protocol;
    // Control frames may carry at most 125 bytes. 126 is well below kLimit, so this is a protocol
    // fault and not one of size.
    QTest::newRow("a ping of 126 bytes")
        << Final(TOpcode::Ping, QByteArray(126, 'p')) << TFault::Protocol;
    QTest::newRow("one byte past the limit")
        << Final(TOpcode::Text, QByteArray(201, 't')) << TFault::TooLarge;
    // Refused from the header alone: the payload never needs to come.
    QTest::newRow("a length of 2^63") << LongHeader(quint64{1} << 63) << TFault::TooLarge;
}

void WebSocketTest::faults() {
    QFETCH(QByteArray, bytes);
    TWebSocketFrameReader reader(kLimit);
    reader.Append(bytes);
    QVERIFY(!reader.Next());
    QTEST(reader.Fault(), "fault");
    // Nothing after a fault is read.
    reader.Append(Final(TOpcode::Text, "later"));
    QVERIFY(!reader.Next());
}

void WebSocketTest::fragmentedMessageIsAssembled() {
    TSocketPair pair;
    QVERIFY(pair.server);
    QSignalSpy texts(pair.server.get(), &TWebSocket::textMessageReceived);
    // A ping between the fragments is handed to the owner, whose pong goes out, without
    // breaking the message.
    QObject::connect(pair.server.get(), &TWebSocket::pingReceived, pair.server.get(),
                     &TWebSocket::SendPong);
    pair.server->Start();
    const QByteArray japanese = QStringLiteral("残り").toUtf8();
    // The text is two characters of three bytes each. Cutting after four bytes splits the second
    // one, so neither fragment is valid UTF-8 alone and the check has to wait for the joined
    // message.
    pair.client.write(
        ClientFrame(static_cast<quint8>(TOpcode::Text), japanese.first(4)) +
        Final(TOpcode::Ping, "p") +
        ClientFrame(kFinal | static_cast<quint8>(TOpcode::Continuation), japanese.sliced(4)));
    QTRY_COMPARE_WITH_TIMEOUT(texts.size(), 1, kWaitMs);
    QCOMPARE(texts.first().first().toString(), QStringLiteral("残り"));
    // The pong is 0x8A, the final bit with opcode 10, then an unmasked length of 1 and the ping's
    // own payload.
    QTRY_COMPARE_WITH_TIMEOUT(pair.received, QByteArray("\x8A\x01p", 3), kWaitMs);
}

void WebSocketTest::textGoesOutUnmasked() {
    TSocketPair pair;
    QVERIFY(pair.server);
    pair.server->Start();
    pair.server->SendText(QString(300, QLatin1Char('s')));
    pair.server->Flush();
    // Unmasked, as a server sends, with the 16-bit length.
    const QByteArray expected = QByteArray("\x81\x7E\x01\x2C", 4) + QByteArray(300, 's');
    QTRY_COMPARE_WITH_TIMEOUT(pair.received, expected, kWaitMs);
}

void WebSocketTest::peerBreakingTheProtocolIsClosed_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("closeFrame");

    // A closing frame is 0x88, the payload length 2 and the code, high byte first: 0x03EA is 1002.
    // The other expected frames differ in the code alone.
    const QByteArray protocolError("\x88\x02\x03\xEA", 4);  // 1002
    QTest::newRow("a continuation with no message begun")
        << ClientFrame(kFinal | static_cast<quint8>(TOpcode::Continuation), "x") << protocolError;
    QTest::newRow("a new message inside a fragmented one")
        << ClientFrame(static_cast<quint8>(TOpcode::Text), "a") + Final(TOpcode::Text, "b")
        << protocolError;
    QTest::newRow("unmasked") << ClientFrame(0x81, "x", false) << protocolError;
    // Each fragment is within the limit of 200, but 150 + 51 = 201 is not, so the limit has to
    // hold for the assembled message too.
    QTest::newRow("fragments past the limit together")
        << ClientFrame(static_cast<quint8>(TOpcode::Text), QByteArray(150, 'a')) +
               ClientFrame(kFinal | static_cast<quint8>(TOpcode::Continuation), QByteArray(51, 'a'))
        << QByteArray("\x88\x02\x03\xF1", 4);  // 1009
    // 0xC3 opens a two-byte character, and 0x28 cannot continue one.
    QTest::newRow("text that is not UTF-8")
        << Final(TOpcode::Text, "\xC3\x28") << QByteArray("\x88\x02\x03\xEF", 4);  // 1007
}

void WebSocketTest::peerBreakingTheProtocolIsClosed() {
    QFETCH(QByteArray, sent);
    TSocketPair pair;
    QVERIFY(pair.server);
    QSignalSpy texts(pair.server.get(), &TWebSocket::textMessageReceived);
    QSignalSpy closing(pair.server.get(), &TWebSocket::closing);
    pair.server->Start();
    pair.client.write(sent);
    // The client never closes by itself, so reaching this state shows that the server ended the
    // connection. Its closing frame has been received by then.
    QTRY_COMPARE_WITH_TIMEOUT(pair.client.state(), QAbstractSocket::UnconnectedState, kWaitMs);
    QTEST(pair.received, "closeFrame");
    QCOMPARE(texts.size(), 0);
    // Closing is announced once, even though both the fault and the disconnect could be taken for
    // a reason.
    QCOMPARE(closing.size(), 1);
}

void WebSocketTest::closeAnswers_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("answer");

    // 0 means that the answering frame carries no code either.
    QTest::newRow("no code") << QByteArray() << 0;
    // A code takes two bytes, so a single one is a protocol error.
    QTest::newRow("one byte") << QByteArray("\x03", 1) << 1002;
    for (const int code : {1000, 1001, 1002, 1003, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014,
                           3000, 3999, 4000, 4999}) {
        QTest::addRow("%d goes back", code) << ClosePayload(code) << code;
    }
    // Never sent on the wire, or not given a meaning: a peer sending them breaks the protocol.
    for (const int code : {0, 999, 1004, 1005, 1006, 1015, 1016, 1100, 2000, 2999, 5000, 65535}) {
        QTest::addRow("%d refused", code) << ClosePayload(code) << 1002;
    }
    QTest::newRow("a UTF-8 reason") << ClosePayload(1000, QStringLiteral("終了").toUtf8()) << 1000;
    QTest::newRow("a reason that is not UTF-8") << ClosePayload(1000, "\xC3\x28") << 1007;
    // The character has three bytes and loses its last, so the reason ends in the middle of it.
    QTest::newRow("a reason cut inside a character")
        << ClosePayload(1001, QStringLiteral("終").toUtf8().chopped(1)) << 1007;
    // The code is judged before the reason: a bad reason alone would give 1007, but the refused
    // code gives 1002.
    QTest::newRow("a refused code with a bad reason") << ClosePayload(1005, "\xFF") << 1002;
}

void WebSocketTest::closeAnswers() {
    QFETCH(QByteArray, payload);
    QTEST(static_cast<int>(TWebSocketFrameReader::CloseAnswer(payload)), "answer");
}

void WebSocketTest::peersCloseIsAnswered_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("closeFrame");

    QTest::newRow("normal") << QByteArray("\x03\xE8", 2) << QByteArray("\x88\x02\x03\xE8", 4);
    // Only the code goes back, here 0x0FA0; the peer's reason is dropped.
    QTest::newRow("with a reason")
        << QByteArray("\x0F\xA0ok", 4) << QByteArray("\x88\x02\x0F\xA0", 4);  // 4000
    QTest::newRow("empty") << QByteArray() << QByteArray("\x88\x00", 2);
    QTest::newRow("one byte") << QByteArray("\x03", 1) << QByteArray("\x88\x02\x03\xEA", 4);
    QTest::newRow("1005 is not echoed")
        << QByteArray("\x03\xED", 2) << QByteArray("\x88\x02\x03\xEA", 4);
    QTest::newRow("1015 is not echoed")
        << QByteArray("\x03\xF7", 2) << QByteArray("\x88\x02\x03\xEA", 4);
    QTest::newRow("a reason that is not UTF-8")
        << QByteArray("\x03\xE8\xC3\x28", 4) << QByteArray("\x88\x02\x03\xEF", 4);
}

void WebSocketTest::peersCloseIsAnswered() {
    QFETCH(QByteArray, payload);
    TSocketPair pair;
    QVERIFY(pair.server);
    QSignalSpy closing(pair.server.get(), &TWebSocket::closing);
    QSignalSpy gone(pair.server.get(), &TWebSocket::disconnected);
    pair.server->Start();
    pair.client.write(Final(TOpcode::Close, payload));
    QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, kWaitMs);
    QCOMPARE(closing.size(), 1);
    QFETCH(QByteArray, closeFrame);
    // The server's disconnect can be seen before the client has read its last bytes, so the
    // closing frame is waited for as well.
    QTRY_COMPARE_WITH_TIMEOUT(pair.received, closeFrame, kWaitMs);
}

void WebSocketTest::framesWithTheHandshakeWaitForStart() {
    // A client may send its first frames right behind the handshake: they are read with it, and
    // taken only once the owner listens.
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    QVERIFY(listener.waitForNewConnection(kWaitMs));
    // Built by hand because TSocketPair passes no early bytes, and these two frames have to be
    // handed over at construction.
    TWebSocket early(listener.nextPendingConnection(),
                     Final(TOpcode::Text, "first") + Final(TOpcode::Ping, "p"), kLimit);
    QSignalSpy frames(&early, &TWebSocket::frameArrived);
    QSignalSpy texts(&early, &TWebSocket::textMessageReceived);
    QSignalSpy pings(&early, &TWebSocket::pingReceived);
    QCOMPARE(frames.size(), 0);
    early.Start();
    // Checked without waiting: Start delivers the stored frames before it returns. frameArrived
    // counts both of them, the text and the ping, while the other two signals count one each.
    QCOMPARE(frames.size(), 2);
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first().first().toString(), QStringLiteral("first"));
    QCOMPARE(pings.size(), 1);
}

// Sockets and the QTRY waits need an event loop, so this main creates a QCoreApplication, without
// any GUI.
QTEST_GUILESS_MAIN(WebSocketTest)
#include "WebSocketTest.moc"
