#pragma once

#include "export/ClipsExportFolderServices.h"

// Shows an exported file or folder selected in the desktop's file manager through its ShowItems
// call on the session bus (org.freedesktop.FileManager1). Where no file manager answers, the
// folder is opened with the desktop's handler instead. Never blocks: the answer is awaited on the
// event loop. Main thread.
class FileManagerRevealer : public ExportFileRevealer {
public:
    void reveal(const QString& path) override;

private:
    DesktopExportFileRevealer m_fallback;
};
