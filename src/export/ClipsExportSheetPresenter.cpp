#include "export/ClipsExportSheetPresenter.h"

#include "state/AppState.h"

ClipsExportSheetInputs clipsExportSheetInputsFromStore(const AppState& store,
                                                       const ProductionList& list,
                                                       const QList<Mark>& marks)
{
    ClipsExportSheetInputs inputs;
    inputs.list = list;
    inputs.marks = marks;
    inputs.categories = store.categories();
    inputs.descriptors = store.descriptors();
    inputs.mediaItems = store.mediaItems();
    inputs.currentMedia = store.currentMedia();
    return inputs;
}

void ClipsExportSheetPresenter::presentClipsExportSheet(const AnalysisExportPayload& payload,
                                                        AppState& store, QWidget* parent,
                                                        std::function<void()> onBeginExport,
                                                        std::function<void()> onClosed)
{
    ClipsExportSheetInputs inputs =
        clipsExportSheetInputsFromStore(store, payload.list, payload.marks);
    inputs.onBeginExport = std::move(onBeginExport);
    ::presentClipsExportSheet(store, m_persistence, std::move(inputs), parent, std::move(onClosed),
                              m_services);
}
