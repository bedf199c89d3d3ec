/*
 * Gives dialogs a common font and a fixed frame.
 */
#include "FormStyle.h"

#include <QDialog>

QFont DesignedFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QFont FormFont() {
    return DesignedFont(QStringLiteral("Tahoma"), 11);
}

void MakeFixedDialog(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setFont(FormFont());
    // Freezes the size the dialog has at this moment, so the form must be laid out before the
    // call.
    dialog.setFixedSize(dialog.size());
}
