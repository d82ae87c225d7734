#pragma once

#include "model/ButtonLayoutSnapshot.h"

#include <QString>
#include <QUuid>

// A button of a tagging panel as the tests' panels hold it: 120 x 40, white on blue, with an
// optional key and the seconds its marks take before and after.
inline ButtonDefinition testButton(const QString& title, ButtonType type,
                                   const QString& shortcut = {}, double pre = 0, double post = 0)
{
    ButtonDefinition definition;
    definition.id = QUuid::createUuid();
    definition.title = title;
    definition.type = type;
    definition.frame = CGRectCodable{0, 0, 120, 40};
    definition.backgroundColor = "#336699";
    definition.foregroundColor = "#FFFFFF";
    if (!shortcut.isEmpty())
        definition.shortcut = shortcut;
    definition.markPreSeconds = pre;
    definition.markPostSeconds = post;
    return definition;
}
