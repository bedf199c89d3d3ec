#pragma once

#include <QWidget>

#include "core/LaunchOptions.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPresenterMessage;

// The stage manager's desk for the message to the presenter: a field to type it in, whether it
// flashes, 表示 (or Return in the field) to put it on the room's display and 消去 to take it
// off; above them the message up now, whoever put it there, and beneath them a line for what
// was refused.
class TMessageWindow : public QWidget {
    Q_OBJECT

public:
    // The message outlives the window.
    explicit TMessageWindow(TPresenterMessage& message, QWidget* parent = nullptr);

private:
    QLabel* AddLabel(const char* name);
    QPushButton* AddButton(const char* name, const QString& text);
    void BuildLayout();

    void ShowTyped();
    void ClearShown();
    void Tell(const TApplyResult& result);
    void ShowCurrent();
    void ShowRoomLeft();

    TPresenterMessage& message_;
    QLabel* current_ = nullptr;
    QLineEdit* text_ = nullptr;
    QCheckBox* flashing_ = nullptr;
    QPushButton* show_ = nullptr;
    QPushButton* clear_ = nullptr;
    QLabel* status_ = nullptr;
};
