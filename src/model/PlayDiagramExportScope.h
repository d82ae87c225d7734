#pragma once

#include <QUuid>

// What an export covers: one chapter, one play, or the whole playbook.
struct PlayDiagramExportScope {
    enum class Kind { chapter, play, entirePlaybook };

    Kind kind = Kind::entirePlaybook;
    QUuid id; // the chapter's or the play's; unused for the whole playbook

    static PlayDiagramExportScope chapter(const QUuid& id) { return {Kind::chapter, id}; }
    static PlayDiagramExportScope play(const QUuid& id) { return {Kind::play, id}; }
    static PlayDiagramExportScope entirePlaybook() { return {Kind::entirePlaybook, QUuid()}; }

    bool operator==(const PlayDiagramExportScope&) const = default;
};
