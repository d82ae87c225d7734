#include "app/AppSettingsPanels.h"

#include "ui/FileChooser.h"

std::optional<QString> AppSettingsPanels::chooseImage(const QString& title, const QString& message,
                                                      const QStringList& nameFilters)
{
    OpenPanelRequest request;
    request.title = title;
    request.message = message;
    request.nameFilters = nameFilters;
    return m_chooser.chooseToOpen(request);
}

std::optional<QString> AppSettingsPanels::chooseFolder(const QString& title,
                                                       const QString& startFolder)
{
    OpenPanelRequest request;
    request.title = title;
    request.startFolder = startFolder;
    request.accepts = OpenPanelRequest::Accepts::folders;
    return m_chooser.chooseToOpen(request);
}
