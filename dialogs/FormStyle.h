#pragma once

#include <QFont>
#include <QString>

class QDialog;

// A font of the family and character height in pixels that the forms were designed with.
QFont DesignedFont(const QString& family, int pixels);

// The forms' own font: Tahoma, 11 pixels high.
QFont FormFont();

// A dialog with the form font, a close box and no resizing, at its designed size.
void MakeFixedDialog(QDialog& dialog);
