#include "app/AppDiagramScreen.h"

#include "app/StandInScreens.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"

#include <QLabel>

namespace {

// Operations that do nothing: the screen's own draw mode works, the rest waits for them.
class IdleDiagramModeOperations final : public DiagramModeOperationsApi {
public:
    void createLibraryPlay(const QString&, const QString&, const QString&,
                           const QString&) override
    {
    }
    void duplicateLibraryEntry(const PlayLibraryEntry&) override {}
    void requestLibraryEntriesDeletion(const QList<PlayLibraryEntry>&) override {}
    void requestSendLibraryEntriesToPlaybook(const QList<PlayLibraryEntry>&) override {}
    void shareLibraryEntries(const QList<PlayLibraryEntry>&) override {}
    void projectLibraryEntry(const PlayLibraryEntry&) override {}
    void openVideoExportSheet() override {}
    void exportFromHeader() override {}
    bool exportHeaderDisabled() const override { return true; }
    void resetExportHeaderFormat() override {}
    QWidget* makeOrganizeWorkspace(QWidget* parent) override { return placeholder(parent); }
    QWidget* makeExportWorkspace(QWidget* parent) override { return placeholder(parent); }
    QWidget* makePackageMenuButton(QWidget*) override { return nullptr; }
    void attachPresentations(QWidget*) override {}

private:
    static QWidget* placeholder(QWidget* parent)
    {
        auto* label = new QLabel(
            localizedAppString(QStringLiteral("app.disponible.en.una.version.posterior")), parent);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
};

DiagramModeOperationsFactory& operationsFactory()
{
    static DiagramModeOperationsFactory factory =
        [](DiagramModeHost&) -> std::unique_ptr<DiagramModeOperationsApi> {
        return std::make_unique<IdleDiagramModeOperations>();
    };
    return factory;
}

} // namespace

void setAppDiagramModeOperationsFactory(DiagramModeOperationsFactory factory)
{
    if (factory)
        operationsFactory() = std::move(factory);
}

const DiagramModeOperationsFactory& appDiagramModeOperationsFactory()
{
    return operationsFactory();
}

QWidget* StandInScreenFactory::makeDiagramScreen(AppState& store, std::function<void()> onBack,
                                                 QWidget* parent)
{
    DiagramModeControllerServices services;
    services.store = &store;
    services.persistence = &PersistenceManager::shared();
    services.metadataCatalog = &PlayLibraryMetadataCatalog::shared();
    services.defaults = &UserDefaults::standard();
    services.onBack = std::move(onBack);
    return new DiagramModeView(std::move(services), appDiagramModeOperationsFactory(), parent);
}
