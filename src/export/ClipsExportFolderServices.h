#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The two desktop services of the export sheet, behind interfaces so that tests fake them.

// Asks the user for a destination folder. `done` gets the chosen folder, or none when the user
// cancelled; it runs once, later, on the main thread, and not after the parent is gone.
class ExportFolderChooser {
public:
    virtual ~ExportFolderChooser() = default;
    virtual void chooseFolder(QWidget* parent, const QString& startFolder,
                              std::function<void(std::optional<QString>)> done) = 0;
};

// A folder dialog (directories only) opened window-modally over the parent.
class DialogExportFolderChooser : public ExportFolderChooser {
public:
    void chooseFolder(QWidget* parent, const QString& startFolder,
                      std::function<void(std::optional<QString>)> done) override;
};

// Shows exported files or a folder in the desktop's file manager.
class ExportFileRevealer {
public:
    virtual ~ExportFileRevealer() = default;
    // A file is shown selected in its folder; a folder is shown selected in its parent.
    virtual void reveal(const QString& path) = 0;
};

// Opens the folder (a file's own folder) with the desktop's handler. The application installs a
// revealer that asks the file manager to show the item selected, falling back to this one.
class DesktopExportFileRevealer : public ExportFileRevealer {
public:
    void reveal(const QString& path) override;
};

// The folder opened when the file manager cannot show the item selected: a folder itself, a
// file's folder.
QString exportRevealFallbackFolder(const QString& path);

// The services the application uses unless a caller gives others.
ExportFolderChooser& defaultExportFolderChooser();
ExportFileRevealer& defaultExportFileRevealer();
// Installs the application's revealer (null: the desktop's own again). Main thread.
void setDefaultExportFileRevealer(ExportFileRevealer* revealer);
