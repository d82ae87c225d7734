#pragma once

#include <QString>

// The dash that stands for a missing value in the marking screen's texts.
inline const QString noValueText = QString(QChar(0x2014));
