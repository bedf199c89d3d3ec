#pragma once

#include <QFont>
#include <QString>

// A font of the family and character height in pixels that the forms were designed with.
QFont DesignedFont(const QString& family, int pixels);

// The forms' own font: Tahoma, 11 pixels high.
QFont FormFont();
