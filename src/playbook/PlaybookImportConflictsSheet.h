#pragma once

#include "diagram/mode/PlaybookPackage.h"
#include "ui/ModalSheet.h"

#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <optional>

class PersistenceManager;
class QScrollArea;

// What an import did, and one card per play that the library holds in another form: keep the
// library's, replace it by the imported one (after a confirmation; the library's is backed up
// first) or add the imported one as a copy. Each answer is applied when its button is pressed;
// a card stays when its answer fails, and the error alert says why. The close button hands the
// created playbook over; unsettled cards keep the library's plays. Main thread.
class PlaybookImportConflictsSheet final : public ModalSheet {
    Q_OBJECT
public:
    PlaybookImportConflictsSheet(PersistenceManager& store, const PlaybookImportSession& session,
                                 std::function<void()> onLibraryChanged,
                                 std::function<void(std::optional<QUuid>)> onFinished,
                                 QWidget* parent = nullptr);

    const PlaybookImportSession& session() const { return m_session; }
    const std::optional<PlaybookImportConflict>& pendingReplace() const { return m_pendingReplace; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    // Runs the answer through the package service; the card goes and the library changed only
    // when it did not fail.
    void applyResolution(const PlaybookImportConflict& conflict,
                         PlaybookImportResolution resolution);
    // Every card of that play goes; nothing is written.
    void removeConflict(const QUuid& playId);
    // The replace button: asks first.
    void requestReplace(const PlaybookImportConflict& conflict);
    void finish();

    // The open alerts, or null.
    QMessageBox* replaceConfirmation() const { return m_replaceAlert; }
    QMessageBox* errorAlert() const { return m_errorAlert; }

protected:
    // Escape is the close button.
    void cancelFromKeyboard() override { finish(); }

private:
    void rebuild();
    QWidget* makeConflictCard(const PlaybookImportConflict& conflict, QWidget* parent);
    void showReplaceConfirmation();
    void showError();

    PersistenceManager& m_store;
    PlaybookImportSession m_session;
    std::optional<PlaybookImportConflict> m_pendingReplace;
    std::optional<QString> m_errorMessage;
    std::function<void()> m_onLibraryChanged;
    std::function<void(std::optional<QUuid>)> m_onFinished;
    bool m_finished = false;
    QScrollArea* m_scroller = nullptr;
    QPointer<QMessageBox> m_replaceAlert;
    QPointer<QMessageBox> m_errorAlert;
};
