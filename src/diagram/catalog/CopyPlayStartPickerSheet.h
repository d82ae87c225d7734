#pragma once

#include "model/Play.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/ModalSheet.h"

#include <QPointer>

#include <functional>

class PlayLibraryPlayFilterPanel;
class QLabel;
class QListWidget;

// The candidates that pass the value filters (exact, or the all value) and the name search
// (trimmed; folded "contains"), in candidate order.
QList<Play> copyPlayStartFilteredPlays(const QList<Play>& candidates, const QString& seasonFilter,
                                       const QString& teamFilter, const QString& groupFilter,
                                       const QString& nameFilter);
// What the sheet offers while `editedPlayId` is edited: the library's plays by sort order (ties
// in library order) without the edited play and without every play whose first step has no
// player.
QList<Play> copyPlayStartCandidates(const QList<Play>& libraryPlays, const QUuid& editedPlayId);
// Players of the play's first step; 0 without steps.
int copyPlayStartPlayerCount(const Play& play);

// Picks the play whose start positions step 1 of the edited play takes. The caller hands the
// candidates in the order to list them (the library's plays with a defined start, without the
// edited one); "Usar" hands the chosen play back whole through onSelect, cancel calls onCancel.
// The sheet closes itself on neither: its presenter dismisses it.
class CopyPlayStartPickerSheet final : public ModalSheet {
    Q_OBJECT
public:
    CopyPlayStartPickerSheet(PlayLibraryMetadataCatalog& catalog, QList<Play> candidatePlays,
                             std::function<void()> onCancel,
                             std::function<void(const Play&)> onSelect, QWidget* parent = nullptr);

    const QList<Play>& filteredPlays() const { return m_filtered; }
    QString seasonFilter() const { return m_season; }
    QString teamFilter() const { return m_team; }
    QString groupFilter() const { return m_group; }
    QString nameFilter() const { return m_name; }
    // The second line of a row: player count, then team and group when set.
    static QString detailText(const Play& play);

    PlayLibraryPlayFilterPanel* filterPanel() const { return m_panel; } // null without candidates
    QLabel* countLabel() const { return m_count; }                     // null without candidates
    QLabel* emptyLabel() const { return m_empty; }
    QListWidget* list() const { return m_list; }
    // Presses "Usar" of the row.
    void choose(int row);

protected:
    void cancelFromKeyboard() override;

private:
    void refilter();

    QPointer<PlayLibraryMetadataCatalog> m_catalog;
    QList<Play> m_candidates;
    std::function<void()> m_onCancel;
    std::function<void(const Play&)> m_onSelect;
    QString m_season;
    QString m_team;
    QString m_group;
    QString m_name;
    QList<Play> m_filtered;

    PlayLibraryPlayFilterPanel* m_panel = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_empty = nullptr;
    QListWidget* m_list = nullptr;
};
