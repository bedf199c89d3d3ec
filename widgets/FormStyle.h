#pragma once

#include <QFont>
#include <QString>

class QDialog;

// The families the forms were designed with: the gothic of the clocks and the forms' own.
inline const QString GothicFamily = QStringLiteral("ＭＳ ゴシック");
inline const QString FormFamily = QStringLiteral("Tahoma");

// The designed families are those of another desktop; this maps them to their closest local
// stand-ins.
void SubstituteDesignedFonts();

// A font of the family and character height in pixels that the forms were designed with.
QFont DesignedFont(const QString& family, int pixels);

// The forms' own font: Tahoma, 11 pixels high.
QFont FormFont();

// A dialog with the form font, a close box and no resizing, at its designed size.
void MakeFixedDialog(QDialog& dialog);
