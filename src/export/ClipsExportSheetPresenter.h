#pragma once

#include "export/ClipsExportSheet.h"
#include "marking/MarkingClipsExportPresenter.h"

// The export sheet as the marking action panel opens it: the payload's list and marks with the
// store's categories, descriptors, media items and current media. A video that is not linked
// is not offered for relinking from here (the marking screen has no relinking of its own).
class ClipsExportSheetPresenter : public MarkingClipsExportPresenter {
public:
    explicit ClipsExportSheetPresenter(PersistenceManager& persistence,
                                       ClipsExportSheetServices services = {})
        : m_persistence(persistence), m_services(services)
    {
    }

    void presentClipsExportSheet(const AnalysisExportPayload& payload, AppState& store,
                                 QWidget* parent, std::function<void()> onBeginExport,
                                 std::function<void()> onClosed) override;

private:
    PersistenceManager& m_persistence;
    ClipsExportSheetServices m_services;
};

// The sheet's inputs for a list of the store's analysis.
ClipsExportSheetInputs clipsExportSheetInputsFromStore(const AppState& store,
                                                       const ProductionList& list,
                                                       const QList<Mark>& marks);
