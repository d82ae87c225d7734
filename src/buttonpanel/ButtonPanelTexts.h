#pragma once

#include <QString>
#include <QStringList>

// Fills the "%@" (texts) and "%d"/"%lld" (numbers, given as text) placeholders of a looked-up
// format by position; the arguments are never read as formats themselves.
QString fillTextFormat(const QString& format, const QStringList& arguments);

// A tooltip or label that may be a localisation key: looked up only when it is one.
QString keyOrText(const QString& text);
