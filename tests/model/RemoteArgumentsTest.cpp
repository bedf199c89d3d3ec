/*
 * Checks how a caller's list of option strings becomes either launch options or a refusal text.
 * One table holds the cases, and a single test runs ReadRemoteArguments on each row and compares
 * both results.
 */
#include "model/RemoteArguments.h"

#include <QTest>

// Lets the options travel through QVariant, which the table's column and QFETCH need. It has to
// stand at global scope, before the first use.
Q_DECLARE_METATYPE(TLaunchOptions)

namespace {

// The answer to options that are known but change nothing: help, version and status.
const QString kNoChange = QStringLiteral("the running clock takes only options that change it");

}  // namespace

// The check the bus and the web both make of a caller's options before their own rules.
class RemoteArgumentsTest : public QObject {
    Q_OBJECT

private slots:
    // An empty refusal means the arguments are accepted. Refused rows expect default options, so
    // nothing read before the refusal may leak out.
    void read_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<TLaunchOptions>("options");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("nothing") << QStringList{} << TLaunchOptions{} << QString();
        QTest::newRow("a limit") << QStringList{"--limit", "1:30"} << [] {
            TLaunchOptions o;
            o.limit = TLaunchOptions::TLimit{1, 30};
            return o;
        }() << QString();
        QTest::newRow("a stop") << QStringList{"--stop"} << [] {
            TLaunchOptions o;
            o.exam.stop = true;
            return o;
        }() << QString();
        // The doors' own rules come after: the web refuses both of these.
        QTest::newRow("the web's own option") << QStringList{"--no-web"} << [] {
            TLaunchOptions o;
            o.web.off = true;
            return o;
        }() << QString();
        QTest::newRow("a programme file") << QStringList{"--programme", "/srv/day.csv"} << [] {
            TLaunchOptions o;
            o.programme.file = "/srv/day.csv";
            return o;
        }() << QString();

        QTest::newRow("unknown option") << QStringList{"--bogus"} << TLaunchOptions{}
                                        << QStringLiteral("pavrelo: Unknown option 'bogus'.");
        // One hour past the upper bound, which the message spells out together with the lower one.
        QTest::newRow("out of range")
            << QStringList{"--limit", "73:00"} << TLaunchOptions{}
            << QStringLiteral("pavrelo: --limit 73:00 is out of range: 0:00 (no limit) to 72:00");
        // The list holds options only: a program name in front is not skipped, as it would be on a
        // command line, but refused as a stray argument.
        QTest::newRow("a program name first")
            << QStringList{"pavrelo", "--stop"} << TLaunchOptions{}
            << QStringLiteral("pavrelo: unexpected argument 'pavrelo'");
        QTest::newRow("help") << QStringList{"--help"} << TLaunchOptions{} << kNoChange;
        // The limit alone would be accepted, yet with -h beside it the whole list is refused and
        // the 1:00 is dropped.
        QTest::newRow("help over a change")
            << QStringList{"--limit", "1:00", "-h"} << TLaunchOptions{} << kNoChange;
        QTest::newRow("version") << QStringList{"--version"} << TLaunchOptions{} << kNoChange;
        QTest::newRow("status") << QStringList{"--status"} << TLaunchOptions{} << kNoChange;
    }

    void read() {
        QFETCH(QStringList, arguments);
        QFETCH(TLaunchOptions, options);
        QFETCH(QString, refusal);
        const TRemoteArguments read = ReadRemoteArguments(arguments);
        // Compared before the options, so that a failing row shows the refusal's text first.
        QCOMPARE(read.refusal, refusal);
        // Refused() has to agree with the text: true exactly when there is one.
        QCOMPARE(read.Refused(), !refusal.isEmpty());
        QVERIFY(read.options == options);
    }
};

QTEST_GUILESS_MAIN(RemoteArgumentsTest)
#include "RemoteArgumentsTest.moc"
