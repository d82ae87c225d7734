#pragma once

#include "app/AppRoughCut.h"
#include "export/ExportMarkingContentFactory.h"
#include "diagram/context/PlayDiagramContextEditorHosts.h"
#include "export/ClipsExportSheetPresenter.h"
#include "marking/MarkingLibraryWindowContents.h"
#include "marking/MarkingPanelContentFactory.h"
#include "marking/MarkingStorePlaybookFiling.h"

#include <memory>

class AppStatePlayerFactory;
class PersistenceManager;
class PlayLibraryMetadataCatalog;
class TeamPlayerRosterCatalog;

// What the marking workspace's windows show in the running application: the panels with the
// picker footer and the library-aware system lookup, the picker windows and the design window
// over the store's playbooks, the team rosters and the play catalogue, and the clip export sheet
// of the action panel, the play diagram's context editor and the rough-cut assistant. It
// installs itself in the shared window manager and leaves it when it goes.
class AppMarkingContent {
public:
    AppMarkingContent(PersistenceManager& persistence, AppStatePlayerFactory& playerFactory,
                      PlayLibraryMetadataCatalog& catalog, TeamPlayerRosterCatalog& roster);
    ~AppMarkingContent();

    AppMarkingContent(const AppMarkingContent&) = delete;
    AppMarkingContent& operator=(const AppMarkingContent&) = delete;

    MarkingWindowContentFactory& factory() { return *m_panels; }
    // The rival-playbook filing the marking session's system links go through.
    MarkingPlaybookFiling& playbookFiling() { return m_filing; }

private:
    MarkingStorePlaybookFiling m_filing;
    MarkingLibraryPickerFooterProvider m_footer;
    ExportMarkingContentFactory m_export;
    AppRoughCutContentFactory m_roughCut;
    ClipsExportSheetPresenter m_clipsExport;
    PlayDiagramContextMarkingContentFactory m_diagram;
    std::unique_ptr<MarkingLibraryContentFactory> m_library;
    std::unique_ptr<MarkingPanelContentFactory> m_panels;
};
