#pragma once

#include "model/Play.h"
#include "ui/ModalSheet.h"

#include <functional>
#include <memory>

class PlayLibraryMetadataCatalog;
class QListWidget;
class QPushButton;

// What the context editor hands the copy-start picker: the plays it may copy a start from and
// the two answers.
struct PlayDiagramCopyStartSheetConfig {
    PlayLibraryMetadataCatalog* metadataCatalog = nullptr;
    QList<Play> candidatePlays;
    std::function<void()> onCancel;
    std::function<void(const Play& source)> onSelect;
};

// The copy-start picker of the context editor, which the diagram workspace owns. The workspace
// installs its own through setShared(); until then a plain picker stands in. The video beside the
// diagram comes from the workspace view's own columns.
class PlayDiagramContextEditorSurfaces {
public:
    virtual ~PlayDiagramContextEditorSurfaces() = default;

    // A sheet that answers onSelect with one of the candidates, or onCancel.
    virtual ModalSheet* makeCopyStartSheet(PlayDiagramCopyStartSheetConfig config,
                                           QWidget* parent);

    static PlayDiagramContextEditorSurfaces& shared();
    static void setShared(std::shared_ptr<PlayDiagramContextEditorSurfaces> surfaces);
};

// The diagram workspace's own copy-start picker, with its filters and search.
class PlayDiagramWorkspaceContextSurfaces final : public PlayDiagramContextEditorSurfaces {
public:
    ModalSheet* makeCopyStartSheet(PlayDiagramCopyStartSheetConfig config,
                                   QWidget* parent) override;
};

// The plain copy-start picker: the candidates by name, "Usar" hands the chosen one back.
class StandInCopyStartSheet final : public ModalSheet {
    Q_OBJECT
public:
    StandInCopyStartSheet(PlayDiagramCopyStartSheetConfig config, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* useButton() const { return m_use; }

protected:
    void cancelFromKeyboard() override;

private:
    PlayDiagramCopyStartSheetConfig m_config;
    QListWidget* m_list = nullptr;
    QPushButton* m_use = nullptr;
};
