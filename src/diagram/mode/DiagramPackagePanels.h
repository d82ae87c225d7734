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

// The desktop's file dialogs, starting in the user's Downloads folder.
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
