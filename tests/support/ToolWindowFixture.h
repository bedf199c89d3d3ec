#pragma once

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QtTest>

// A tool window's presence on a stand-in for the main window, the window opened by its key as
// the user opens it. What the window shows is built before the fixture and outlives it: a test's
// fixture derives first from what holds it, then from this.
template <typename Presence>
struct ToolWindowFixture {
    using TWindow = typename Presence::TWindow;

    // The rows of a test of the keys that close the window in itself: its own key and Escape.
    static void AddCloseKeyRows() {
        QTest::addColumn<int>("key");
        QTest::newRow(qPrintable(QKeySequence(Presence::kToggleKey).toString()))
            << int(Presence::kToggleKey);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    template <typename Subject>
    explicit ToolWindowFixture(Subject& subject) : presence(subject, &mainWindow) {}

    // Opens the window by its key in the main window; null if it did not come up active.
    TWindow* OpenWindow() {
        mainWindow.show();
        mainWindow.activateWindow();
        if (!QTest::qWaitForWindowActive(&mainWindow)) {
            return nullptr;
        }
        QTest::keyClick(&mainWindow, Presence::kToggleKey);
        window = presence.Window();
        if (window == nullptr ||
            !QTest::qWaitFor([this] { return QApplication::activeWindow() == window; })) {
            return nullptr;
        }
        return window;
    }

    // The first opening makes the window; none is made before it.
    bool OpensFirstTime() {
        return presence.Window() == nullptr && OpenWindow() != nullptr && presence.IsOpen();
    }

    // Closed by the key in the window, it is kept and comes back by the main window's key.
    bool ClosesByAndReopens(Qt::Key key) {
        Key(key);
        if (presence.IsOpen()) {
            return false;
        }
        TWindow* first = window;
        return OpenWindow() == first;
    }

    // The key in the main window closes the open window.
    bool MainWindowKeyCloses() {
        QTest::keyClick(&mainWindow, Presence::kToggleKey);
        return !presence.IsOpen();
    }

    // A key pressed where the keyboard is.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window.data(), key, modifiers);
    }

    template <typename T>
    T* Find(const char* name) const {
        return window->template findChild<T*>(QString::fromLatin1(name));
    }
    QString Label(const char* name) const { return Find<QLabel>(name)->text(); }

    QWidget mainWindow;
    Presence presence;
    QPointer<TWindow> window;
};
