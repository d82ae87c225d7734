#pragma once

#include "ui/ModalSheet.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ModalFooter;
class ModalSelectableRow;
class PersistenceManager;
class QStackedWidget;
class QVBoxLayout;

// The sheet in which a saved editor project is chosen, or a new one asked for: the store's
// projects newest first, each under the file its name is kept in, with that file's date. The
// sheet reads and writes no project itself; it hands back the chosen file or the wish for a new
// one. Cancel calls back before closing; new and open close first.
class EditorSelectionModal : public ModalSheet {
    Q_OBJECT
public:
    EditorSelectionModal(PersistenceManager& persistence,
                         std::function<void(const QString& path)> onOpen,
                         std::function<void()> onNew, std::function<void()> onCancel,
                         QWidget* parent = nullptr);

    // "editor.modificado.fmt" with the file's modification time; none when it cannot be read.
    static std::optional<QString> modifiedLine(const QString& path);

    bool isLoading() const { return m_loading; }
    const QList<QString>& availableProjects() const { return m_projects; }
    const std::optional<QString>& selectedProject() const { return m_selected; }
    void loadProjects();
    void selectProject(const QString& path);
    void openSelected();
    void createNew();
    void cancel();

    ModalFooter* footer() const { return m_footer; }
    QList<ModalSelectableRow*> rowViews() const;

protected:
    void cancelFromKeyboard() override { cancel(); }
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    PersistenceManager& m_persistence;
    std::function<void(const QString&)> m_onOpen;
    std::function<void()> m_onNew;
    std::function<void()> m_onCancel;
    QList<QString> m_projects;
    std::optional<QString> m_selected;
    bool m_loading = true;
    bool m_loaded = false;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    ModalFooter* m_footer = nullptr;
};
