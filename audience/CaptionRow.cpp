/*
 * Sizes and colours the caption and its stopped mark from one caption size, for two layouts.
 * HeightFor must agree with Fit in the mark's share and box margin, because the exam layout
 * reserves the row's height before the fonts are set.
 */
#include "audience/CaptionRow.h"

#include <QLabel>
#include <algorithm>

#include "audience/LayoutParts.h"
#include "widgets/ClockLabel.h"
#include "widgets/StatusLook.h"

namespace {

constexpr qreal kMarkShare = 0.8;

const QString kStoppedText = QStringLiteral("中断中");

}  // namespace

TCaptionRow::TCaptionRow(QWidget* parent, const QString& captionName, const QString& stoppedName)
    : caption_(new QLabel(parent)), stopped_(new QLabel(kStoppedText, parent)) {
    caption_->setObjectName(captionName);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setMouseTracking(true);
    stopped_->setObjectName(stoppedName);
    stopped_->setAlignment(Qt::AlignCenter);
    // Without the fill, the mark's text in the panel's colour would vanish into the panel.
    stopped_->setAutoFillBackground(true);
    stopped_->setMouseTracking(true);
    stopped_->hide();
    addStretch(1);
    addWidget(caption_);
    addWidget(stopped_);
    addStretch(1);
}

int TCaptionRow::HeightFor(qreal captionPixels) {
    // The mark's box counts even while it is hidden, so stopping the clock needs no new fit. At
    // 100 pixels the mark's text is measured at 80, plus a margin above and below.
    return std::max(HeightAt(captionPixels),
                    HeightAt(captionPixels * kMarkShare) + 2 * BoxMargin(captionPixels));
}

void TCaptionRow::ShowCaption(const QString& caption) {
    TClockLabel::ShowText(caption_, caption);
}

void TCaptionRow::ShowStopped(bool stopped) {
    stopped_->setVisible(stopped);
}

void TCaptionRow::Fit(qreal captionPixels, int spacing) {
    setSpacing(spacing);
    caption_->setFont(GothicAt(captionPixels));
    stopped_->setFont(GothicAt(captionPixels * kMarkShare));
    stopped_->setMargin(BoxMargin(captionPixels));
}

void TCaptionRow::Paint(const QColor& panel, const QColor& text) {
    SetColor(stopped_, QPalette::Window, text);
    SetColor(stopped_, QPalette::WindowText, panel);
}
