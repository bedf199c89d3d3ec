#pragma once

class QLabel;
class QString;
class QWidget;

// A label named for tests and screen readers that shows its text as it is: addresses and the
// program's reasons are never read as markup.
QLabel* PlainLabel(const char* name, const QString& text, QWidget* parent);

// The same in bold, named "heading".
QLabel* HeadingLabel(const QString& text, QWidget* parent);
