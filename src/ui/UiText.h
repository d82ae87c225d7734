#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Texts handed to the shared views may be localisation keys or finished texts: a key is shown
// in the interface language, anything else unchanged.
QString localizedIfKey(const QString& text);

// The locale of the interface language: user-visible numbers follow it, files never do.
QLocale interfaceLocale();
// A number with a fixed count of decimals, in the interface language ("3,0" or "3.0").
QString localizedDecimal(double value, int decimals);
// A date and time in the interface language's short form ("30/12/26 19:50", "12/30/26 7:50 PM").
QString localizedDateTime(const QDateTime& dateTime);

// What a screen reader says for a colour: the name of the colours the swatches offer ("Rojo",
// "Red"), else "Color #RRGGBB" (opacity left out).
QString localizedColorName(const QString& hex);
