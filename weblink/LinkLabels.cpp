/*
 * Makes the named plain-text labels of the address windows; a heading is such a label with its own
 * font made bold.
 */
#include "weblink/LinkLabels.h"

#include <QLabel>

QLabel* PlainLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* HeadingLabel(const QString& text, QWidget* parent) {
    QLabel* heading = PlainLabel("heading", text, parent);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}
