#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <exception>

#include "core/SystemTimeSource.h"
#include "dialogs/FormStyle.h"
#include "ui/MainUnit.h"
#include "ui/SignalCloser.h"
#include "ui/SingleInstance.h"

namespace {

const QString kInstanceKey = QStringLiteral("Pavrelo_BBF7FD47-A455-4649-A1C3-20EBE085527B");

void ShowException(const QString& message) {
    QMessageBox::critical(nullptr, QStringLiteral("Pavrelo"), message);
}

int RunClock(QApplication& app, TSingleInstance& instance) {
    TSystemTimeSource time;
    TMainForm form(time, QApplication::applicationDirPath() + QLatin1Char('/'));
    QObject::connect(&instance, &TSingleInstance::activationRequested, &form,
                     [&form](const QByteArray& token) {
                         if (!token.isEmpty()) {
                             qputenv("XDG_ACTIVATION_TOKEN", token);
                         }
                         form.BringToFront();
                     });
    TSignalCloser terminationSignals;
    QObject::connect(&terminationSignals, &TSignalCloser::closeRequested, &form, &TMainForm::close);
    // A desktop session that ends quits the loop without closing windows first.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, &TMainForm::close);
    form.show();
    instance.Listen();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    // A normal run prints nothing; the usual Qt logging rules can turn the program's own
    // categories on.
    QLoggingCategory::setFilterRules(QStringLiteral("pavrelo.*=false"));
    TSingleInstance instance(kInstanceKey);
    if (!instance.TryLock()) {
        // The bus needs an application object, but a later start shows no window.
        QCoreApplication bus(argc, argv);
        instance.AskRunningInstanceToActivate();
        return -1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pavrelo"));
    QApplication::setQuitOnLastWindowClosed(false);
    SubstituteDesignedFonts();
    try {
        return RunClock(app, instance);
    } catch (const std::exception& error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QString());
    }
    // A run that ended in a shown exception still counts as a run.
    return 0;
}
