#pragma once

#include "production/addclips/AddClipsTestSupport.h"

#include "production/addclips/ProductionAddClipsViewerView.h"

#include <memory>

// The add-clips flow's viewer window over the store's production, as the flow's presenter makes
// it, playing through the given players.
class AddClipsViewerStoreTest : public AddClipsStoreTest {
protected:
    void TearDown() override
    {
        viewer.reset();
        session.reset();
        AddClipsStoreTest::TearDown();
    }

    void openViewer(const ProductionAddClipsRequest& request, AppStatePlayerFactory& players)
    {
        session = std::make_unique<ProductionAddClipsSession>(
            request, [](const QList<QUuid>&) {}, [] {});
        ProductionAddClipsViewerServices services;
        services.store = state.get();
        services.playerFactory = &players;
        viewer = std::make_unique<ProductionAddClipsViewerView>(*session, services);
        viewer->show();
    }

    std::unique_ptr<ProductionAddClipsSession> session;
    std::unique_ptr<ProductionAddClipsViewerView> viewer;
};
