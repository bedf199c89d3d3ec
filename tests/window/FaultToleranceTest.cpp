
/*
 * Checks that a save which fails when the window closes leaves the old settings file untouched,
 * tells the user, and leaves no half-written file behind. UnwritableFolder supplies a folder that
 * works at first and fails only after Break(). The test writes the old file, loads it, starts the
 * window, breaks the folder and then closes the window. Each of the two faults depends on the user
 * the test runs as, so the row that cannot be set up is skipped.
 */
#include <unistd.h>
#include <QApplication>
#include <QProcess>
#include <QtTest>

#include "tests/support/MessageBoxCatcher.h"
#include "tests/support/WindowFixture.h"

namespace {

// The hand-written remark makes a partial or repeated write visible, as the file is later compared
// byte by byte.
const QByteArray kOldSettings = "[Form]\nLeft=12\nTop=34\n\n[Option]\nlimith=3\n; kept by hand\n";

// True only if the program started, ended by itself within ten seconds and returned 0. A program
// that is not installed gives false, which for mount leads to a skipped row.
bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A folder that the settings cannot be saved into: a tiny file system of its own, filled up,
// or, where nothing can be mounted, a folder made read-only.
class UnwritableFolder {
public:
    enum class TFault { Full, ReadOnly };

    explicit UnwritableFolder(TFault fault) : fault_(fault) {
        if (fault_ == TFault::Full) {
            mounted_ = Run(QStringLiteral("mount"),
                           {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                            QStringLiteral("size=64k"), QStringLiteral("tmpfs"), dir_.path()});
        }
    }
    // Runs before the members are destroyed: the file system is unmounted and the folder made
    // writable again, so that QTemporaryDir can then remove it.
    ~UnwritableFolder() {
        if (mounted_) {
            Run(QStringLiteral("umount"), {dir_.path()});
        }
        QFile::setPermissions(dir_.path(), kWritable);
    }
    // Whether this machine lets the test make its fault: mounting needs root, and root writes
    // into read-only folders.
    bool CanBreak() const { return fault_ == TFault::Full ? mounted_ : !IsRoot(); }
    QString Path() const { return dir_.path(); }

    void Break() {
        if (fault_ == TFault::Full) {
            FillUp();
        } else {
            // Takes away only the right to write. The folder can still be entered and its files
            // read, which the test needs for its checks.
            QFile::setPermissions(dir_.path(), kWritable & ~QFile::WriteOwner);
        }
    }

private:
    static constexpr QFile::Permissions kWritable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

    static bool IsRoot() { return geteuid() == 0; }

    void FillUp() {
        QFile filler(dir_.filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        // QFile buffers what is written, so flush() is what brings a full file system to light. At
        // 64k, blocks of 4096 bytes end the loop after 16 rounds at the latest.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    QTemporaryDir dir_;
    TFault fault_;
    bool mounted_ = false;
};

}  // namespace

class FaultToleranceTest : public QObject {
    Q_OBJECT

private slots:
    void failedSaveKeepsTheOldFile_data() {
        QTest::addColumn<UnwritableFolder::TFault>("fault");
        QTest::addColumn<QStringList>("leftBehind");
        QTest::newRow("full file system")
            << UnwritableFolder::TFault::Full
            << QStringList{QStringLiteral("Pavrelo.ini"), QStringLiteral("filler")};
        QTest::newRow("read-only folder")
            << UnwritableFolder::TFault::ReadOnly << QStringList{QStringLiteral("Pavrelo.ini")};
    }

    void failedSaveKeepsTheOldFile() {
        QFETCH(UnwritableFolder::TFault, fault);
        QFETCH(QStringList, leftBehind);
        UnwritableFolder folder(fault);
        if (!folder.CanBreak()) {
            QSKIP(fault == UnwritableFolder::TFault::Full
                      ? "mounting a small file system needs root"
                      : "root writes into read-only folders");
        }
        const QString path = folder.Path() + QStringLiteral("/Pavrelo.ini");
        {
            // The inner block closes the file, and so writes it out, before the settings are
            // loaded from it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kOldSettings);
        }
        FakeTimeSource time(At(2013, 3, 1, 10, 0, 0));
        const std::unique_ptr<TSettingsStore> store = LoadedStore(folder.Path() + QLatin1Char('/'));
        TClockModel model(time, *store);
        ModelRequests requests(model);
        TMainForm form(model, *store, requests);
        model.Start();
        // Comes after loading and starting, so that only the save meets the fault.
        folder.Break();

        // Must be in place before close(), which brings up the message.
        MessageBoxCatcher message;
        form.close();
        QCOMPARE(message.Text(), path + QStringLiteral(" に書き込めません"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kOldSettings);
        // Hidden files are listed too, so a leftover temporary file whose name begins with a dot
        // is noticed.
        QStringList left = QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden);
        // The sort is case-sensitive and puts capitals first, hence Pavrelo.ini before filler in
        // the expected list.
        left.sort();
        QCOMPARE(left, leftBehind);
    }
};

QTEST_MAIN(FaultToleranceTest)
#include "FaultToleranceTest.moc"
