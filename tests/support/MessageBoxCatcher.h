#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>

// Accepts the message box that the next event-loop turn shows, keeping its text.
class MessageBoxCatcher {
public:
    MessageBoxCatcher() : text_(std::make_shared<QString>()) {
        QTimer::singleShot(0, [text = text_] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    *text = box->text();
                    box->accept();
                }
            }
        });
    }

    QString Text() const { return *text_; }

private:
    std::shared_ptr<QString> text_;
};
