/*
 * Shows the clock's state at a glance as a block of text labels. BuildLayout creates the labels
 * once, in the constructor, and they get their first state text when Show is called. Show hands
 * one room state to five helpers, each of which fills its own labels, so they do not depend on
 * each other's order. No state is kept between calls: each text is worked out afresh, and a case
 * that no longer applies is overwritten or emptied.
 */
#include "console/ConsoleGlance.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "model/RoomState.h"
#include "widgets/FormStyle.h"
#include "widgets/StatusLook.h"

namespace {

constexpr int kSpanPixels = 40;

// A stopped clock's span stands still; it is greyed whatever its look.
const QColor kStoppedText(128, 128, 128);

// Any value other than the two named ones, an empty one included, reads as off.
QString WebText(const TRoomState& state) {
    if (state.webServer == QStringLiteral("listening")) {
        return QStringLiteral("Web 公開中 %1").arg(state.webListen);
    }
    if (state.webServer == QStringLiteral("refused")) {
        return QStringLiteral("Web 公開できません %1").arg(state.webListen);
    }
    return QStringLiteral("Web オフ");
}

// Said only once a broker is set: most clocks have none.
QString MqttText(const TRoomState& state) {
    if (state.mqtt == QStringLiteral("connected")) {
        return QStringLiteral("MQTT 接続中");
    }
    if (state.mqtt == QStringLiteral("connecting")) {
        return QStringLiteral("MQTT 接続待ち");
    }
    if (state.mqtt == QStringLiteral("refused")) {
        return QStringLiteral("MQTT ログインできません");
    }
    // The empty text makes ShowOutputs hide the label.
    return {};
}

// The count is tested first, so that an empty programme is not reported as one waiting for its
// first item; a negative index means no item has begun.
QString ItemText(const TRoomState& state) {
    if (state.itemCount == 0) {
        return QStringLiteral("進行表なし");
    }
    if (state.itemIndex < 0) {
        return QStringLiteral("項目 開始前");
    }
    return QStringLiteral("項目 %1").arg(state.itemStatus);
}

}  // namespace

TConsoleGlance::TConsoleGlance(QWidget* parent) : QWidget(parent) {
    BuildLayout();
}

// The label belongs to this widget and is deleted with it. The object name allows it to be looked
// up with findChild.
QLabel* TConsoleGlance::AddLabel(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The span large in its look beside the caption and the moments; beneath, a line each for the
// programme, the message and where the clock is shown.
void TConsoleGlance::BuildLayout() {
    caption_ = AddLabel("caption");
    span_ = AddLabel("span");
    span_->setFont(DesignedFont(GothicFamily, kSpanPixels));
    // A label does not paint its own background by default; without this the panel colour set in
    // ShowSpan would not show.
    span_->setAutoFillBackground(true);
    span_->setAlignment(Qt::AlignCenter);
    span_->setMargin(4);
    start_ = AddLabel("start");
    end_ = AddLabel("end");
    stopped_ = AddLabel("stopped");
    item_ = AddLabel("item");
    next_ = AddLabel("next");
    offset_ = AddLabel("offset");
    message_ = AddLabel("message");
    // A long message wraps onto more lines instead of forcing the widget wider.
    message_->setWordWrap(true);
    audience_ = AddLabel("audience");
    web_ = AddLabel("web");
    mqtt_ = AddLabel("mqtt");

    auto* moments = new QVBoxLayout;
    moments->addWidget(caption_);
    moments->addWidget(start_);
    moments->addWidget(end_);
    moments->addWidget(stopped_);
    auto* clock = new QHBoxLayout;
    // The stretch gives spare width to the span, while the moments keep to what they need.
    clock->addWidget(span_, 1);
    clock->addLayout(moments);
    auto* programme = new QHBoxLayout;
    programme->addWidget(item_, 1);
    programme->addWidget(next_, 1);
    programme->addWidget(offset_);
    auto* outputs = new QHBoxLayout;
    outputs->addWidget(audience_, 1);
    outputs->addWidget(web_, 1);
    outputs->addWidget(mqtt_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(clock);
    layout->addLayout(programme);
    layout->addWidget(message_);
    layout->addLayout(outputs);
}

void TConsoleGlance::Show(const TRoomState& state) {
    ShowSpan(state);
    ShowMoments(state);
    ShowProgramme(state);
    ShowMessage(state);
    ShowOutputs(state);
}

void TConsoleGlance::ShowSpan(const TRoomState& state) {
    caption_->setText(state.caption);
    span_->setText(state.span);
    const TStatusLook look = LookOf(state.look);
    SetColor(span_, QPalette::Window, look.panel);
    // Only the text turns grey when the clock is stopped; the panel keeps the colour of its look.
    SetColor(span_, QPalette::WindowText, state.stopped ? kStoppedText : look.text);
}

void TConsoleGlance::ShowMoments(const TRoomState& state) {
    start_->setText(QStringLiteral("開始 ") + state.StartText());
    end_->setText(state.hasLimit ? QStringLiteral("終了 ") + state.EndText()
                                 : QStringLiteral("終了 なし"));
    stopped_->setText(state.stopped ? QStringLiteral("中断中") : QString());
}

void TConsoleGlance::ShowProgramme(const TRoomState& state) {
    item_->setText(ItemText(state));
    // A next title counts only while there is a programme, so one left without items still reads
    // as none.
    const bool hasNext = state.itemCount > 0 && !state.nextTitle.isEmpty();
    next_->setText(hasNext ? QStringLiteral("次 %1").arg(state.nextTitle)
                           : QStringLiteral("次 なし"));
    // How late this item started, and when the whole programme will end.
    QStringList offsets{state.itemOffsetText, state.programmeEndText};
    // Either text may be empty; dropping the empty ones keeps the separator from standing alone at
    // the start or the end.
    offsets.removeAll(QString());
    offset_->setText(offsets.join(QStringLiteral("　")));
}

void TConsoleGlance::ShowMessage(const TRoomState& state) {
    if (state.message.isEmpty()) {
        message_->setText(QStringLiteral("メッセージ なし"));
        return;
    }
    const QString flashing = state.messageFlashing ? QStringLiteral(" (点滅)") : QString();
    // Both values go in with a single arg call, so a "%1" or "%2" typed in the message itself
    // stays as written. Two chained calls could replace it.
    message_->setText(QStringLiteral("メッセージ%1 %2").arg(flashing, state.message));
}

void TConsoleGlance::ShowOutputs(const TRoomState& state) {
    audience_->setText(state.audienceOpen ? QStringLiteral("観客用表示 表示中")
                                          : QStringLiteral("観客用表示 閉じています"));
    web_->setText(WebText(state));
    mqtt_->setText(MqttText(state));
    // Set after the text, on which it depends: the label takes no room while there is nothing to
    // say of a broker.
    mqtt_->setVisible(!mqtt_->text().isEmpty());
}
