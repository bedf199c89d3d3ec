#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;
struct TRoomLook;

// What both layouts of the audience display are made of: the display's font at a pixel size and
// its measures, and the message to the presenter.

// The display's own Gothic, whose zero has no slash through it, so that 0 and 8 part at a
// distance; the main window keeps the designed one.
inline const QString kRoomFamily = QStringLiteral("IPAexGothic");

// The display's Gothic at the pixel size, rounded down, one pixel at the least.
QFont GothicAt(qreal pixels);
// The height of a line of text at the pixel size, as a label takes it.
int HeightAt(qreal pixels);
// The width of the text at the pixel size, scaled from one measure.
qreal AdvanceAt(const QString& text, qreal pixels);
// The pixel size at which the text is as wide as the room.
qreal PixelsForWidth(const QString& text, qreal room);
// The pixel size at which a line is as high as the room.
qreal PixelsForHeight(qreal room);
// The span with every digit a zero, so that its size does not change with each second;
// "00:00:00" for no span.
QString SpanSample(const QString& span);

// The margin of a label drawn in a box of its own (the stop's mark, the message) at the pixel
// size, and the width of the message's frame.
int BoxMargin(qreal pixels);
int FrameWidth(qreal pixels);

// The message to the presenter as it fits a width: its pixel size and its lines, at most two,
// the second cut with an ellipsis where the text goes on.
struct TMessageFit {
    qreal pixels = 1;
    QStringList lines;

    // The height its label takes.
    int Height() const;
};

// The largest size from largest down to smallest at which the text fits two lines of the width;
// at the smallest, what does not fit is cut.
TMessageFit FitMessage(const QString& text, qreal width, qreal largest, qreal smallest);
// A label for the message, centred and hidden until there is one.
QLabel* NewMessageLabel(QWidget* parent, const QString& name);
void ShowMessageFit(QLabel* label, const TMessageFit& fit);
// The message in a band of its own: filled with the texts' colour, or, while a flashing message
// is between two flashes, the field's colour within a frame.
void PaintMessage(QLabel* label, const TRoomLook& look, bool filled);
