#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// An open panel: one selection, files or folders. Empty texts leave the dialog's own.
struct OpenPanelRequest {
    enum class Accepts { files, folders };

    QString title;
    QString message; // shown above the file browser
    QString prompt;  // the confirming button
    QString startFolder;
    Accepts accepts = Accepts::files;
    // Name filters in the dialog's form ("Videos (*.mp4 *.mov)"); empty accepts any file.
    QStringList nameFilters;
};

// A save panel proposing a name with one extension.
struct SavePanelRequest {
    QString title;
    QString prompt;
    QString proposedName;
    QString startFolder;
    QString extension; // without the dot
};

// The open and save panels the flows wait for; each answers a path, or none when cancelled.
// Tests answer with a scripted chooser.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<QString> chooseToOpen(const OpenPanelRequest& request) = 0;
    // One or more files; empty when cancelled. A chooser that picks one file at a time answers
    // with that one.
    virtual QStringList chooseFilesToOpen(const OpenPanelRequest& request)
    {
        const std::optional<QString> path = chooseToOpen(request);
        return path ? QStringList{*path} : QStringList{};
    }
    virtual std::optional<QString> chooseToSave(const SavePanelRequest& request) = 0;
};

// The same dialog on every desktop: Qt's own file dialog, which can show a message line.
class DialogFileChooser : public FileChooser {
public:
    explicit DialogFileChooser(std::function<QWidget*()> parentWindow);
    std::optional<QString> chooseToOpen(const OpenPanelRequest& request) override;
    QStringList chooseFilesToOpen(const OpenPanelRequest& request) override;
    std::optional<QString> chooseToSave(const SavePanelRequest& request) override;

private:
    QStringList runOpenPanel(const OpenPanelRequest& request, bool several);

    std::function<QWidget*()> m_parentWindow;
};

// The filters of the panels.
namespace PanelFilters {
QStringList movies();
QStringList xml();
QStringList byExtensions(const QString& name, const QStringList& extensions);
} // namespace PanelFilters
