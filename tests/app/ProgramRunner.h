#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

// A bound on waits for the program, which only a hang reaches: a start on a loaded machine may
// take seconds.
constexpr int kHangMs = 30000;

// Runs copies of the built program from a private folder, with a private runtime folder, so
// that the settings file and the single-instance lock belong to the test alone.
class ProgramRunner {
public:
    ProgramRunner() {
        program_ = appDir_.filePath(QStringLiteral("pavrelo"));
        QFile::copy(QStringLiteral(PAVRELO_EXECUTABLE), program_);
    }

    ~ProgramRunner() {
        for (auto& process : processes_) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // Without a session bus the program runs as on a desktop that has none.
    QProcess* Start(bool sessionBus = true, const QStringList& arguments = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!sessionBus) {
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent"));
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("pavrelo.instance.debug=true"));
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(program_, arguments);
        processes_.push_back(std::move(process));
        return processes_.back().get();
    }

    // Waits until the process has printed the line, keeping what it printed.
    bool WaitFor(QProcess* process, const QByteArray& line) {
        QDeadlineTimer deadline(kHangMs);
        while (!deadline.hasExpired()) {
            Output(process);
            if (output_[process].contains(line)) {
                return true;
            }
            if (process->state() == QProcess::NotRunning) {
                return false;
            }
            process->waitForReadyRead(100);
        }
        return false;
    }

    QByteArray& Output(QProcess* process) {
        output_[process] += process->readAllStandardError();
        return output_[process];
    }

    // Starts the program with the options and waits for it to end.
    QProcess* Run(const QStringList& arguments, bool sessionBus = true) {
        QProcess* process = Start(sessionBus, arguments);
        [&] { QVERIFY(process->waitForFinished(kHangMs)); }();
        return process;
    }

    QString SettingsText() const {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString SettingsPath() const { return appDir_.filePath(QStringLiteral("Pavrelo.ini")); }
    // The lock the first instance holds while it runs.
    QString LockPath() const {
        return runtimeDir_.filePath(
            QStringLiteral("Pavrelo_BBF7FD47-A455-4649-A1C3-20EBE085527B.lock"));
    }

private:
    QTemporaryDir appDir_;
    QTemporaryDir runtimeDir_;
    QString program_;
    std::vector<std::unique_ptr<QProcess>> processes_;
    QHash<QProcess*, QByteArray> output_;
};
