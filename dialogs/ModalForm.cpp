#include "dialogs/ModalForm.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

bool IsEnter(const QKeyEvent& event) {
    const bool enterKey = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return enterKey && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

TModalForm::TModalForm(QWidget* owner) : QDialog(owner) {}

// Reached by the keys the focused control leaves alone. QDialog's own handling would reject on
// Escape and click a default button on Enter; neither exists here.
void TModalForm::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(*event)) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button != nullptr && button->isEnabled()) {
            button->click();
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    event->ignore();
}
