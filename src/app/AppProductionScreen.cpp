#include "app/AppProductionScreen.h"

#include "app/HelpViews.h"
#include "platform/UserDefaults.h"
#include "production/DazudadureStoreWiring.h"
#include "production/DazudadureView.h"
#include "production/ProductionScreenStandIns.h"
#include "state/AppState.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"
#include "ui/UiStyle.h"

namespace {

// The stand-ins with the application's own help button in the header.
class AppProductionScreenPresenters : public StandInProductionScreenPresenters {
public:
    QWidget* makeHelpButton(QWidget* parent) override
    {
        auto* button = new QuillmereHelpButton(true, false, uiSystemFont(18), parent);
        button->setObjectName(QStringLiteral("helpButton"));
        return button;
    }
};

} // namespace

AppScreenFactory::AppScreenFactory(std::shared_ptr<ProductionScreenPresenters> presenters)
    : m_presenters(presenters ? std::move(presenters)
                              : std::make_shared<AppProductionScreenPresenters>())
{
}

AppScreenFactory::~AppScreenFactory() = default;

QWidget* AppScreenFactory::makeProductionScreen(const ProductionScreenContext& context,
                                                QWidget* parent)
{
    AppState& store = *context.store;
    PersistenceManager& persistence =
        context.persistence ? *context.persistence : PersistenceManager::shared();
    UserDefaults& defaults = context.defaults ? *context.defaults : UserDefaults::standard();
    DazudadureEnvironment environment{store, persistence, defaults,
                                      PlayLibraryMetadataCatalog::shared(), *m_presenters};
    DazudadureCallbacks callbacks = dazudadureStoreCallbacks(store);
    callbacks.onBack = context.onBack;
    callbacks.onOpenProjection = context.onOpenProjection;
    callbacks.onWillDisappear = context.onWillDisappear;
    callbacks.onVideoNeedsRelinking = context.onVideoNeedsRelinking;
    callbacks.onOpenMissingVideosModal = context.onOpenMissingVideosModal;
    auto* view = new DazudadureView(environment, dazudadureStoreInputs(store),
                                    std::move(callbacks), parent);
    followStore(*view, store);
    return view;
}
