
/*
 * Checks that closing the window on a full disk reports the failure and leaves the earlier
 * settings file byte for byte as it was. The disk is a 64 KB tmpfs mounted over a temporary
 * folder, which needs the right to mount; without it the test is skipped. The form is created
 * while there is still room, and the space is used up just before the close that saves.
 */
#include <QApplication>
#include <QProcess>
#include <QtTest>

#include "MessageBoxCatcher.h"
#include "WindowFixture.h"

namespace {

const QByteArray kOldSettings = "[Form]\nLeft=12\nTop=34\n\n[Option]\nlimith=3\n; kept by hand\n";

bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A folder on a tiny file system of its own, so that it can be filled up.
class TinyFileSystem {
public:
    TinyFileSystem() {
        mounted_ = Run(QStringLiteral("mount"),
                       {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                        QStringLiteral("size=64k"), QStringLiteral("tmpfs"), dir_.path()});
    }
    ~TinyFileSystem() {
        // The body runs before dir_ is destroyed, so the folder is unmounted by the time it is
        // removed.
        if (mounted_) {
            Run(QStringLiteral("umount"), {dir_.path()});
        }
    }
    bool Mounted() const { return mounted_; }
    QString Path() const { return dir_.path(); }

    void FillUp() {
        QFile filler(dir_.filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        // QFile buffers writes, so a full disk may show only at the flush; both are checked for
        // each 4096-byte block.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

}  // namespace

class FaultToleranceTest : public QObject {
    Q_OBJECT

private slots:
    void saveIntoAFullFileSystemKeepsTheOldFile() {
        TinyFileSystem tiny;
        if (!tiny.Mounted()) {
            QSKIP("mounting a small file system needs root");
        }
        const QString path = tiny.Path() + QStringLiteral("/Pavrelo.ini");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kOldSettings);
        }
        FakeTimeSource time(At(2013, 3, 1, 10, 0, 0));
        TMainForm form(time, tiny.Path() + QLatin1Char('/'));
        tiny.FillUp();

        // Must exist before close(), since its zero timer has to fire inside the message box's own
        // event loop.
        MessageBoxCatcher message;
        form.close();
        QCOMPARE(message.Text(), path + QStringLiteral(" に書き込めません"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kOldSettings);
        // Hidden files are listed too, so a leftover temporary file of any name would fail the
        // comparison.
        QStringList left = QDir(tiny.Path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, (QStringList{QStringLiteral("Pavrelo.ini"), QStringLiteral("filler")}));
    }
};

QTEST_MAIN(FaultToleranceTest)
#include "FaultToleranceTest.moc"
