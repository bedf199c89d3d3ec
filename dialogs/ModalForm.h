#pragma once

#include <QDialog>

class QKeyEvent;

// A dialog whose keys work as on the desktop its forms were designed for: Enter clicks the push
// button that has the focus, and no button is the default or the cancel button, so Enter
// anywhere else and Escape do nothing.
class TModalForm : public QDialog {
    Q_OBJECT

public:
    explicit TModalForm(QWidget* owner);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
