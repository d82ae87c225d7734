#pragma once

#include <QString>
#include <QUuid>

// The question asked after a system was chosen in the system picker: create its play diagram
// now, or continue without it.
struct SystemDiagramDecisionPrompt {
    QUuid id;
    QString name;
    QUuid playbookId;
    QUuid playId;
    QString colorHex;

    bool operator==(const SystemDiagramDecisionPrompt&) const = default;
};

// What the picker's host does after tagging a system.
enum class SystemPickerUseFollowUp { done, openDiagramEditor };
