#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <array>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class TCaptionRow;
class TClockLabel;
struct TRoomLook;

// One of an examination's finishes as the room reads it: "25%延長", "12:15".
struct TExamTime {
    QString label;
    QString clock;

    bool operator==(const TExamTime&) const = default;
};

// What the room is told of an examination beside the clock.
struct TExamDetails {
    QString centre;
    QString subject;
    QString paper;
    // The finishes with an allowance, one line each.
    QList<TExamTime> allowances;

    bool operator==(const TExamDetails&) const = default;
};

// The audience display's page for an examination: the subject and the paper at the top, the
// centre beneath them, the caption and the span, the start, the finish and each allowance's
// finish, the current time, and a notice while the computer's clock is not synchronised. The
// fonts follow the page's size, so that all of it reads from the back of a hall and the span
// takes the room the rest leaves.
class TExamLayout : public QWidget {
    Q_OBJECT

public:
    explicit TExamLayout(QWidget* parent = nullptr);

    void ShowDetails(const TExamDetails& details);
    void ShowCaption(const QString& caption);
    void ShowStopped(bool stopped);
    void ShowSpan(const QString& span);
    void ShowStart(const QString& start);
    // The finish line is hidden while the period has no end.
    void ShowFinish(const QString& finish, bool shown);
    void ShowCurrent(const QString& halfDay, const QString& clock);
    void ShowSyncNotice(bool shown);
    // The message to the presenter beneath the span; empty: none.
    void ShowMessage(const QString& message);
    // The message's band is framed rather than filled between a flashing message's flashes.
    void PaintLook(const TRoomLook& look, bool messageFilled);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A word and its clock in the grid of times.
    struct TTimeLine {
        QLabel* word;
        TClockLabel* clock;
    };

    struct TFontSizes;

    QLabel* NewLabel(const QString& name, Qt::Alignment alignment);
    TTimeLine NewTimeLine(const QString& word);
    QList<TTimeLine> ShownTimeLines() const;
    void PlaceTimeLines(int columns);
    TFontSizes Measure(qreal scale) const;
    qreal TimesWidthAt(qreal pixels, int columns) const;
    qreal BottomWidthAt(qreal linePixels) const;
    void FitFonts();
    void ApplyFonts(const TFontSizes& sizes);
    void ElideTitles();

    QLabel* subject_ = nullptr;
    QLabel* paper_ = nullptr;
    QLabel* centre_ = nullptr;
    TClockLabel* span_ = nullptr;
    TCaptionRow* captionRow_ = nullptr;
    QHBoxLayout* timesRow_ = nullptr;
    std::array<QGridLayout*, 2> timeColumns_{};
    TTimeLine start_{};
    TTimeLine finish_{};
    QList<TTimeLine> allowances_;
    QHBoxLayout* bottomRow_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* message_ = nullptr;
    QString messageText_;
    QLabel* currentWord_ = nullptr;
    QLabel* currentHalfDay_ = nullptr;
    TClockLabel* currentClock_ = nullptr;
    TExamDetails details_;
    int fittedLength_ = 0;
};
