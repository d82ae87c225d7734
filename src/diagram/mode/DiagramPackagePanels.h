#pragma once

#include <QString>

#include <optional>

class QWidget;

// The open and save panels of the diagram screen's files. Each runs modally and gives the
// chosen path, or nothing when the user cancelled. Tests hand in their own.
class DiagramPackagePanels {
public:
    virtual ~DiagramPackagePanels() = default;

    struct Request {
        QString title;
        QString message;
        QString confirmTitle;
        QString proposedFileName; // save panels only
        QString nameFilter;       // "Playbook (*.pb)"
        QString defaultSuffix;    // "pb"
    };

    virtual std::optional<QString> chooseFileToOpen(const Request& request) = 0;
    virtual std::optional<QString> chooseFileToSave(const Request& request) = 0;
};

// The save panels' rule for their file type: a path whose name does not end in "." and the
// suffix (in any letter case) gets it added, so "x.json" is saved as "x.json.pb" and "x" as
// "x.pb". The flows apply it to whatever path a panel gives.
QString pathWithSaveSuffix(const QString& path, const QString& suffix);

// The desktop's file dialogs, starting in the user's Downloads folder. The save dialog gives the
// typed name its suffix before it asks whether to replace a file of that name.
class DiagramFileDialogPanels : public DiagramPackagePanels {
public:
    explicit DiagramFileDialogPanels(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    std::optional<QString> chooseFileToOpen(const Request& request) override;
    std::optional<QString> chooseFileToSave(const Request& request) override;

    // The first Downloads folder, else the home folder.
    static QString startFolder();

private:
    QWidget* m_parent = nullptr;
};
