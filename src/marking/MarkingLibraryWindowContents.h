#pragma once

#include "marking/MarkingButtonPanel.h"
#include "marking/MarkingPickerWindowRoots.h"
#include "marking/MarkingSystemPlayResolver.h"
#include "marking/MarkingWindowContentFactory.h"

class QWidget;

// The contents this feature gives the windows of the marking workspace: the system and player
// picker roots and the button-panel edit window's design inspector. Null for any other kind, and
// for the edit window while the session has no panel model.
QWidget* makeLibraryPickerWindowContent(MarkingWindowContentKind kind,
                                        const MarkingWindowContentContext& context,
                                        const MarkingPickerServices& services, QWidget* parent);

// The same as a content factory, handing every other kind to `others` (when given). The
// application hands it to the panels' factory as the factory of the kinds it does not make.
class MarkingLibraryContentFactory final : public MarkingWindowContentFactory {
public:
    MarkingLibraryContentFactory(MarkingPickerServices services,
                                 MarkingWindowContentFactory* others = nullptr)
        : m_services(services), m_others(others)
    {
    }

    QWidget* makeContent(MarkingWindowContentKind kind, const MarkingWindowContentContext& context,
                         QWidget* parent) override;
    bool makesContent(MarkingWindowContentKind kind) const override;
    void ensureButtonPanelLayoutModel(MarkingWorkspaceSession& session, AppState& store) override;
    MarkingOverlayTextPainter* overlayTextPainter() override;

private:
    MarkingPickerServices m_services;
    MarkingWindowContentFactory* m_others;
};

// The picker footer under the marking button panel.
class MarkingLibraryPickerFooterProvider final : public MarkingPickerFooterProvider {
public:
    QWidget* makePickerFooter(ButtonPanelPickerSessionMemory& memory,
                              std::function<void()> onOpenSystems,
                              std::function<void()> onOpenPlayers, QWidget* parent) override;
};

// The play a tagged system name stands for: a used system of the palette (the library's copy
// when the library holds its play), else the library system of that name in the palette's team.
MarkingSystemPlayResolver makeLibrarySystemPlayResolver(PersistenceManager& store);
