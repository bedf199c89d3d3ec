/*
 * Runs a mosquitto process for a test and drives it from outside with the mosquitto_sub,
 * mosquitto_pub and mosquitto_rr programs. Start makes the password or certificate files once,
 * writes a configuration into the temporary folder and polls the port until a connection succeeds.
 * The client calls then build their arguments from the same kind and port, so both sides agree;
 * each blocks on a short-lived process of its own. Start has to succeed before a client call, and
 * Stop comes before a second Start. Port, folder and prepared files outlast such a restart, but
 * retained messages do not, since persistence is off.
 */
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/FreePort.h"

// A real Mosquitto on a free loopback port, in a folder of its own: plain, with a password file
// and an access list, or over TLS with a certificate authority made for it. The clients are
// Mosquitto's own, each bounded by a timeout, so that a wait is for a message, never for a time.
class TestBroker {
public:
    // The kind decides three things that have to match: the files prepared before the first start,
    // the broker's configuration and the arguments given to each client.
    enum class TKind { Plain, Password, Tls };

    // The users of the password broker: the room's clock, and a viewer that may read every room
    // and send commands to hall-a alone.
    static constexpr const char* kClockUser = "hall-a";
    // MakeUsers gives these pairs to mosquitto_passwd, but its access list spells the user names
    // out again, so a renamed user has to be changed there as well.
    static constexpr const char* kClockPassword = "clock-secret-7";
    static constexpr const char* kViewerUser = "viewer";
    static constexpr const char* kViewerPassword = "viewer-secret-3";

    // The port is picked once and kept, so Address() can be handed out before Start and still
    // holds after a restart.
    explicit TestBroker(TKind kind = TKind::Plain) : kind_(kind), port_(FreePort()) {}

    // The body runs before any member is destroyed, so the broker is stopped before dir_ removes
    // the folder that holds its files.
    ~TestBroker() { Stop(); }

    // Starts the broker (again, on the same port) and waits until it takes connections.
    bool Start() {
        // Each pair reads "this kind does not need it, or making it worked", so a plain broker
        // runs no tool here. A success is remembered and a restart keeps the same certificate
        // authority; after a failure the next Start tries again.
        if (!prepared_) {
            prepared_ = (kind_ != TKind::Password || MakeUsers()) &&
                        (kind_ != TKind::Tls || MakeCertificates());
        }
        if (!prepared_) {
            return false;
        }
        QFile config(dir_.filePath(QStringLiteral("mosquitto.conf")));
        if (!config.open(QIODevice::WriteOnly)) {
            return false;
        }
        config.write(Config());
        config.close();
        broker_.setProcessChannelMode(QProcess::MergedChannels);
        broker_.start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), config.fileName()});
        if (!broker_.waitForStarted(5000)) {
            return false;
        }
        // waitForStarted only tells that the process was launched, not that it listens yet, so a
        // real connection is the test. The loop also ends early when the broker exits, for example
        // over a bad configuration.
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && broker_.state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), port_);
            if (probe.waitForConnected(1000)) {
                return true;
            }
            // This is the pause between two probes, cut short by log output. It also lets QProcess
            // notice that the broker has exited, as no event loop runs here to update state().
            broker_.waitForReadyRead(50);
        }
        return false;
    }

    // Kills rather than asks, and waits for the end so that the port can be taken again by the
    // next Start. Without a running broker it does nothing, so it may be called twice.
    void Stop() {
        if (broker_.state() != QProcess::NotRunning) {
            broker_.kill();
            broker_.waitForFinished(5000);
        }
    }

    quint16 Port() const { return port_; }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // The file exists only once a TLS broker has been started; for the other kinds the path leads
    // to nothing.
    QString CaFile() const { return dir_.filePath(QStringLiteral("ca.pem")); }

    // The messages on the topic, retained ones first: one per line as "topic payload" (or as
    // the format says), at most count of them, waiting at most timeoutSeconds for them.
    QByteArray Receive(const QString& topic, int count, int timeoutSeconds = 10,
                       const QStringList& extra = {}) const {
        // mosquitto_sub ends at the count or at the timeout, whichever comes first, so fewer lines
        // than count mean that time ran out. Keep timeoutSeconds below the 30 seconds that Run
        // waits. The extra options come last, where a caller can add a format.
        QStringList arguments =
            ClientArguments() + QStringList{QStringLiteral("-t"), topic,
                                            QStringLiteral("-C"), QString::number(count),
                                            QStringLiteral("-W"), QString::number(timeoutSeconds),
                                            QStringLiteral("-v")};
        return Run(QStringLiteral("mosquitto_sub"), arguments + extra);
    }

    // The retained payload of the topic; empty when there is none.
    QByteArray Retained(const QString& topic) const {
        // Without -v the line is the payload alone. A topic with nothing retained costs the full
        // two seconds, and trimming also takes white space off the ends of the payload itself.
        QByteArray line =
            Run(QStringLiteral("mosquitto_sub"),
                ClientArguments() + QStringList{QStringLiteral("-t"), topic,
                                                QStringLiteral("--retained-only"),
                                                QStringLiteral("-C"), QStringLiteral("1"),
                                                QStringLiteral("-W"), QStringLiteral("2")});
        return line.trimmed();
    }

    bool Publish(const QString& topic, const QByteArray& payload, bool retain = false) const {
        // With QoS 1 the client ends only after the broker has acknowledged the message. With -s
        // it reads all of standard input as one message, so line breaks in the payload stay inside
        // it.
        QStringList arguments =
            ClientArguments() + QStringList{QStringLiteral("-q"), QStringLiteral("1"),
                                            QStringLiteral("-t"), topic, QStringLiteral("-s")};
        if (retain) {
            arguments << QStringLiteral("-r");
        }
        QProcess client;
        client.start(QStringLiteral("mosquitto_pub"), arguments);
        client.write(payload);
        // The end of input tells mosquitto_pub that the payload is complete; without it the client
        // would go on reading until the timeout.
        client.closeWriteChannel();
        return client.waitForFinished(15000) && client.exitCode() == 0;
    }

    // Sends the request with MQTT 5's response topic and correlation data, and gives the answer
    // as "payload|correlation".
    QByteArray Request(const QString& topic, const QByteArray& payload,
                       const QByteArray& correlation) const {
        // The answer topic lies under pavrelo-test/, which the access list opens to the viewer for
        // reading and writing. The payload and the correlation travel as command line text, so
        // both have to be UTF-8. Without an answer in ten seconds the result is empty.
        return Run(QStringLiteral("mosquitto_rr"),
                   ClientArguments() +
                       QStringList{QStringLiteral("-t"), topic, QStringLiteral("-e"),
                                   QStringLiteral("pavrelo-test/answers"), QStringLiteral("-m"),
                                   QString::fromUtf8(payload), QStringLiteral("-W"),
                                   QStringLiteral("10"), QStringLiteral("-F"),
                                   QStringLiteral("%p|%D"), QStringLiteral("-D"),
                                   QStringLiteral("publish"), QStringLiteral("correlation-data"),
                                   QString::fromUtf8(correlation)})
            .trimmed();
    }

private:
    static QString UserName() {
        // getpwuid gives null for a user id without an account entry, as can happen in a
        // container.
        const passwd* entry = ::getpwuid(::getuid());
        return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("root");
    }

    // The viewer logs in on the password broker; TLS checks the broker's name against the
    // certificate.
    QStringList ClientArguments() const {
        QStringList arguments{QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                              QStringLiteral("-p"), QString::number(port_)};
        if (kind_ == TKind::Password) {
            arguments << QStringLiteral("-u") << QString::fromLatin1(kViewerUser)
                      << QStringLiteral("-P") << QString::fromLatin1(kViewerPassword);
        }
        if (kind_ == TKind::Tls) {
            arguments << QStringLiteral("--cafile") << CaFile();
        }
        return arguments;
    }

    // The exit code is not looked at: a program that fails to start or runs out of time gives
    // whatever it printed, perhaps nothing, so callers judge by the output.
    static QByteArray Run(const QString& program, const QStringList& arguments) {
        QProcess client;
        client.start(program, arguments);
        client.waitForFinished(30000);
        return client.readAllStandardOutput();
    }

    // A broker run as root would otherwise change to its own user, which cannot read this
    // folder.
    QByteArray Config() const {
        QByteArray config = QStringLiteral("user %1\npersistence false\nlistener %2 127.0.0.1\n")
                                .arg(UserName())
                                .arg(port_)
                                .toUtf8();
        switch (kind_) {
            case TKind::Plain:
                config += "allow_anonymous true\n";
                break;
            case TKind::Password:
                config += "allow_anonymous false\npassword_file " +
                          QFile::encodeName(dir_.filePath(QStringLiteral("passwd"))) +
                          "\nacl_file " + QFile::encodeName(dir_.filePath(QStringLiteral("acl"))) +
                          "\n";
                break;
            // The three certificate options belong to the listener named before them, so they have
            // to follow that line. No client certificate is asked for; only the broker proves who
            // it is.
            case TKind::Tls:
                config +=
                    "allow_anonymous true\ncafile " + QFile::encodeName(CaFile()) + "\ncertfile " +
                    QFile::encodeName(dir_.filePath(QStringLiteral("server.pem"))) + "\nkeyfile " +
                    QFile::encodeName(dir_.filePath(QStringLiteral("server.key"))) + "\n";
                break;
        }
        return config;
    }

    // Tools run inside the folder, which is why MakeCertificates can use bare file names. A tool
    // that cannot be started, crashes or overruns 30 seconds counts as failed.
    bool Succeeds(const QString& program, const QStringList& arguments) const {
        QProcess tool;
        tool.setWorkingDirectory(dir_.path());
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(program, arguments);
        return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit &&
               tool.exitCode() == 0;
    }

    bool MakeUsers() const {
        const QString passwd = dir_.filePath(QStringLiteral("passwd"));
        QFile acl(dir_.filePath(QStringLiteral("acl")));
        if (!acl.open(QIODevice::WriteOnly)) {
            return false;
        }
        // A topic line belongs to the nearest user line above it, so the last one, for test
        // answers, is the viewer's.
        acl.write(
            "user hall-a\ntopic readwrite pavrelo/hall-a/#\n"
            "user viewer\ntopic read pavrelo/#\ntopic write pavrelo/hall-a/apply\n"
            "topic readwrite pavrelo-test/#\n");
        acl.close();
        // The first call creates the file with -c, which would wipe an existing one, so the second
        // goes without it. -b takes the password from the arguments instead of prompting for it.
        return Succeeds(QStringLiteral("mosquitto_passwd"),
                        {QStringLiteral("-c"), QStringLiteral("-b"), passwd,
                         QString::fromLatin1(kClockUser), QString::fromLatin1(kClockPassword)}) &&
               Succeeds(QStringLiteral("mosquitto_passwd"),
                        {QStringLiteral("-b"), passwd, QString::fromLatin1(kViewerUser),
                         QString::fromLatin1(kViewerPassword)});
    }

    // A certificate authority of the test's own, and the broker's certificate for 127.0.0.1
    // signed by it.
    bool MakeCertificates() const {
        QFile extensions(dir_.filePath(QStringLiteral("server.ext")));
        if (!extensions.open(QIODevice::WriteOnly)) {
            return false;
        }
        // Clients connect by address, so the certificate needs the address as an IP entry; a DNS
        // entry alone would not match 127.0.0.1.
        extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        extensions.close();
        // -nodes leaves the keys without a passphrase, so neither openssl nor the broker stops to
        // ask for one.
        const QStringList key{
            QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        const QString openssl = QStringLiteral("openssl");
        // Each step uses files of the one before: the authority's key and certificate, then the
        // broker's key and signing request, then the signature.
        return Succeeds(openssl, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + key +
                                     QStringList{QStringLiteral("-keyout"),
                                                 QStringLiteral("ca.key"), QStringLiteral("-out"),
                                                 QStringLiteral("ca.pem"), QStringLiteral("-days"),
                                                 QStringLiteral("2"), QStringLiteral("-subj"),
                                                 QStringLiteral("/CN=Pavrelo test CA")}) &&
               Succeeds(
                   openssl,
                   QStringList{QStringLiteral("req")} + key +
                       QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                   QStringLiteral("-out"), QStringLiteral("server.csr"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")}) &&
               Succeeds(
                   openssl,
                   {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                    QStringLiteral("server.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-extfile"), QStringLiteral("server.ext")});
    }

    const TKind kind_;
    const quint16 port_;
    // Declared before broker_, so it is destroyed after it.
    QTemporaryDir dir_;
    QProcess broker_;
    bool prepared_ = false;
};
