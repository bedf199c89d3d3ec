#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

// A pair of arrow buttons that steps a whole number within a range and writes it into an
// associated edit box. The arrow keys step it both while it has the focus and while its box has.
class TUpDown : public QWidget {
    Q_OBJECT

public:
    explicit TUpDown(QWidget* parent = nullptr);

    void SetAssociate(QLineEdit* edit);
    QLineEdit* Associate() const { return associate_; }

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }

    void SetMin(int min);
    void SetMax(int max);
    // Holds the position within the range and shows it in the associated box.
    void SetPosition(int position);

    // One step as the arrows and the arrow keys make it; returns whether the position moved.
    bool Step(int delta);

    QSize sizeHint() const override;

signals:
    // After each step by the user.
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void WritePosition();
    // Steps for the Up and Down keys; says whether the key was one of them.
    bool StepForKey(const QKeyEvent& event);
    void PlaceButtons();

    QToolButton* up_;
    QToolButton* down_;
    QPointer<QLineEdit> associate_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};
