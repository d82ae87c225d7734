#include "app/AppMarkingContent.h"

#include "marking/MarkingMultiWindowManager.h"
#include "platform/NotificationCenter.h"

AppMarkingContent::AppMarkingContent(PersistenceManager& persistence,
                                     AppStatePlayerFactory& playerFactory,
                                     PlayLibraryMetadataCatalog& catalog,
                                     TeamPlayerRosterCatalog& roster)
    : m_filing(persistence),
      m_roughCut(NotificationCenter::defaultCenter(), &m_export), m_clipsExport(persistence),
      m_diagram(persistence, &catalog, &m_roughCut),
      m_library(std::make_unique<MarkingLibraryContentFactory>(
          MarkingPickerServices{persistence, catalog, roster}, &m_diagram))
{
    MarkingPanelContentFactory::Services services;
    services.persistence = &persistence;
    services.playerFactory = &playerFactory;
    services.clipsExport = &m_clipsExport;
    services.pickerFooter = &m_footer;
    services.resolveSystem = makeLibrarySystemPlayResolver(persistence);
    services.others = m_library.get();
    m_panels = std::make_unique<MarkingPanelContentFactory>(std::move(services));
    MarkingMultiWindowManager::shared().setContentFactory(m_panels.get());
}

AppMarkingContent::~AppMarkingContent()
{
    MarkingMultiWindowManager& manager = MarkingMultiWindowManager::shared();
    if (manager.contentFactory() == m_panels.get())
        manager.setContentFactory(nullptr);
}
