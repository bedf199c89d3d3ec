/*
 * Gives the forms their shared fonts and window frame.
 */
#include "widgets/FormStyle.h"

#include <QDialog>

// A substitute is used only where the family itself is not installed.
void SubstituteDesignedFonts() {
    QFont::insertSubstitution(GothicFamily, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(FormFamily, QStringLiteral("DejaVu Sans"));
}

QFont DesignedFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QFont FormFont() {
    return DesignedFont(FormFamily, 11);
}

void MakeFixedDialog(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setFont(FormFont());
    // Freezes the size the dialog has now, so its layout must be set up before the call.
    dialog.setFixedSize(dialog.size());
}
