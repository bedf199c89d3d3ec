#pragma once

#include <QAccessibleWidget>

class QLabel;
class TClockLabel;

// What assistive technology reads from a big clock. Each clock carries a fixed name saying which
// clock it is, so the time it shows, which a plain label would give as its name, is offered as
// its text and its value. Nothing is announced when the time moves on: a screen reader reads
// the clock when asked, rather than being told every second.
class TClockLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TClockLabelAccessible(TClockLabel* label);

    // Makes every clock label answer through this class; later calls do nothing.
    static void Install();

    QString text(QAccessible::Text kind) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The shown text, read only.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // A clock's text can be neither selected nor edited, so it has no selection or caret to
    // report or move.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

private:
    static QAccessibleInterface* Create(const QString& className, QObject* object);
    QLabel* Label() const;
};
