/*
 * Lets a test work a dialog through key and mouse events, so the dialog's own handlers and limits
 * take part instead of being bypassed by setters. Every action and query looks its control up
 * afresh by object name. The dialog is only referred to, so it must outlive its driver.
 */
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialogs/UpDown.h"

// Finds a dialog's controls by name and works them as a user would.
class DialogDriver {
public:
    explicit DialogDriver(QDialog& dialog) : dialog_(dialog) {}

    template <typename T = QWidget>
    T* Find(const char* name) const {
        // The search includes nested children and matches type as well as name. A miss ends the
        // whole test program, so callers use the result without a null check.
        T* widget = dialog_.findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            qFatal("no control %s", name);
        }
        return widget;
    }

    QString Text(const char* edit) const { return Find<QLineEdit>(edit)->text(); }
    int Position(const char* upDown) const { return Find<TUpDown>(upDown)->Position(); }
    bool Enabled(const char* name) const { return Find(name)->isEnabled(); }

    void StepUp(const char* upDown, int times = 1) { Keys(upDown, Qt::Key_Up, times); }
    void StepDown(const char* upDown, int times = 1) { Keys(upDown, Qt::Key_Down, times); }

    // A click toggles, so a second call takes the tick away again.
    void Tick(const char* checkBox) {
        QTest::mouseClick(Find<QCheckBox>(checkBox), Qt::LeftButton);
    }

    // Replaces the box's text by typing, as far as the box lets the keys through.
    void Type(const char* edit, const QString& text) {
        QLineEdit* box = Find<QLineEdit>(edit);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    void Press(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

    void Key(const char* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Find(control), key, modifiers);
    }

private:
    // Each step is a key press of its own, so the control can apply its limits at every one.
    void Keys(const char* upDown, Qt::Key key, int times) {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(Find<TUpDown>(upDown), key);
        }
    }

    QDialog& dialog_;
};
