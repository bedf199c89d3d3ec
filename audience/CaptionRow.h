#pragma once

#include <QHBoxLayout>

class QColor;
class QLabel;
class QString;
class QWidget;

// The caption centred in its row with the mark that the clock is stopped, "中断中", beside it,
// as both layouts of the audience display show them. The mark is in the panel's colour on the
// text's, so that it stands out whatever the look, and hidden until the clock stops.
class TCaptionRow : public QHBoxLayout {
public:
    // The labels are the parent's, named as given.
    TCaptionRow(QWidget* parent, const QString& captionName, const QString& stoppedName);

    // The height the row takes with a caption of the pixel size.
    static int HeightFor(qreal captionPixels);

    void ShowCaption(const QString& caption);
    void ShowStopped(bool stopped);
    // The caption at the pixel size, the mark a little smaller in a box as high.
    void Fit(qreal captionPixels, int spacing);
    void Paint(const QColor& panel, const QColor& text);

private:
    QLabel* caption_;
    QLabel* stopped_;
};
