#pragma once

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>

// Waits for a modal dialog to come up, lets the test look at it, then presses one of its
// buttons (or closes it by its close box when the name is empty).
class ModalDismisser : public QObject {
public:
    using Inspect = std::function<void(QDialog&)>;

    ModalDismisser(QString button, Inspect inspect = {})
        : button_(std::move(button)), inspect_(std::move(inspect)) {
        connect(&poll_, &QTimer::timeout, this, &ModalDismisser::Poll);
        poll_.start(10);
    }

    int Seen() const { return seen_; }
    QString SeenClass() const { return seenClass_; }

private:
    void Poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || handled_ == dialog) {
            return;
        }
        handled_ = dialog;
        ++seen_;
        seenClass_ = QString::fromLatin1(dialog->metaObject()->className());
        if (inspect_) {
            inspect_(*dialog);
        }
        if (button_.isEmpty()) {
            dialog->close();
        } else {
            dialog->findChild<QPushButton*>(button_)->click();
        }
    }

    QString button_;
    Inspect inspect_;
    QTimer poll_;
    QPointer<QDialog> handled_;
    int seen_ = 0;
    QString seenClass_;
};
