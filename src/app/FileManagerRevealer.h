#pragma once

#include "export/ClipsExportFolderServices.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include <sys/types.h>

class QMessageBox;

// Shows an exported file or folder selected in the desktop's file manager through its ShowItems
// call on the session bus (org.freedesktop.FileManager1). Where no file manager answers, the
// folder is opened with the desktop's opener (xdg-open), whose own messages go nowhere; when that
// cannot open it either (no opener, or none of the programs it knows), an alert over the window
// says so and where the file is. Never blocks: the answers are awaited on the event loop. Main
// thread.
class FileManagerRevealer : public ExportFileRevealer {
public:
    // `window`: the alert's parent where no window of the application is active; `opener`: the
    // program that opens a folder, found on PATH; `fileManager`: the file manager's name on the
    // bus.
    explicit FileManagerRevealer(
        std::function<QWidget*()> window = {}, QString opener = QStringLiteral("xdg-open"),
        QString fileManager = QStringLiteral("org.freedesktop.FileManager1"));
    ~FileManagerRevealer() override;

    void reveal(const QString& path) override;

    // For tests: the alert shown last, while it is up, and whether an opener has not answered.
    QMessageBox* notOpenedAlert() const;
    bool isOpening() const { return m_opening > 0; }

private:
    void openFolder(const QString& path);
    void watchOpener(pid_t pid, const QString& path);
    void sayNotOpened(const QString& path);

    std::function<QWidget*()> m_window;
    QString m_opener;
    QString m_fileManager;
    QPointer<QMessageBox> m_alert;
    int m_opening = 0;
    // Parent of the watches on the openers still running: an opener that runs the file manager
    // in its own process lasts as long as that window, which must outlive the application.
    QObject m_openers;
};
