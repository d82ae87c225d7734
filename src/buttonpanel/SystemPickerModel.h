#pragma once

#include "buttonpanel/SystemDiagramDecisionPrompt.h"
#include "model/DynamicButtonPalette.h"
#include "model/PlaybookDocument.h"
#include "state/PlayLibraryMetadataCatalog.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class ButtonPanelPickerSessionMemory;
class PersistenceManager;

// The state and operations of the system picker without its widgets: the rival playbooks and
// the library's systems it caches, the lists it derives from them and the memory, what a click
// on a tile does, and the create, rename and delete flows. Only reloadPlaybookData reads the
// store, so drawing never reads a playbook file. Main thread only.
class SystemPickerModel final : public QObject {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const QString& name, const QUuid& playbookId, const QUuid& playId,
                           SystemPickerUseFollowUp followUp)>
            onUsePlay;
        std::function<void(const QUuid& playbookId, const QUuid& playId)> onPreviewDiagram;
        std::function<void(const SystemDiagramDecisionPrompt& prompt)> onNeedsDiagramDecision;
        std::function<void()> onCancel;
    };

    // What the systems area shows.
    enum class AreaState { noPlaybook, noTeam, noSystems, noMatch, lists };

    SystemPickerModel(ButtonPanelPickerSessionMemory& memory, PlayLibraryMetadataCatalog& catalog,
                      PersistenceManager& store, Callbacks callbacks, QObject* parent = nullptr);

    ButtonPanelPickerSessionMemory& memory() const { return m_memory; }
    PlayLibraryMetadataCatalog& catalog() const { return m_catalog; }
    const Callbacks& callbacks() const { return m_callbacks; }

    // --- View state --------------------------------------------------------------------------
    const QString& nameFilter() const { return m_nameFilter; }
    void setNameFilter(const QString& filter);
    const QString& newEntryColorHex() const { return m_newEntryColorHex; }
    void setNewEntryColorHex(const QString& hex);
    const QList<PlaybookSummary>& playbookSummaries() const { return m_playbookSummaries; }
    const QList<Play>& cachedLibrarySystemPlays() const { return m_cachedLibrarySystemPlays; }
    int playsRevision() const { return m_playsRevision; }

    // --- Derived -------------------------------------------------------------------------------
    std::optional<QUuid> selectedPlaybookId() const;
    QUuid libraryPlaybookId() const;
    QString pickerTeam() const;
    QList<Play> teamSystemPlays() const;
    QList<DynamicPaletteEntry> filteredUsedSystems() const;
    QList<Play> visibleTeamSystems() const;
    AreaState areaState() const;
    QString statusText() const;
    QString teamSystemsTitle() const;
    QStringList teamOptions() const;
    // The play of a used entry among the team's systems, if any.
    std::optional<Play> matchingTeamPlay(const DynamicPaletteEntry& entry) const;
    QUuid usedSystemPlaybookId(const DynamicPaletteEntry& entry) const;
    // Read once per reload for a used system whose play is not among the team's.
    bool usedSystemHasDiagram(const DynamicPaletteEntry& entry) const;

    // --- Reloads -------------------------------------------------------------------------------
    void reloadPlaybookData();
    void syncTeamFromPlaybook();

    // --- Using a system -------------------------------------------------------------------------
    void useUsedSystem(const DynamicPaletteEntry& entry);
    void useTeamSystem(const Play& play);
    void previewDiagram(const QUuid& playbookId, const QUuid& playId);
    void cancel();

    // --- Flows of the sheets --------------------------------------------------------------------
    void createRivalPlaybook(const QString& name);
    void createSystem(const QString& name, const QString& season, const QString& team,
                      const QString& group);
    // The opening text of the systems-from-text sheet.
    QString bulkSystemDraftText() const;
    // False (nothing done) without a rival playbook or a team.
    bool applyBulkSystems(const QString& text);
    bool renameSystem(const Play& play, const QString& newName);
    bool deleteSystem(const QUuid& playId);
    std::optional<QString> registerNewMetadataValue(const QString& value,
                                                    PlayLibraryMetadataCatalog::Kind kind);

signals:
    // The lists or the texts may have changed.
    void changed();

private:
    void use(const QString& name, const QUuid& playbookId, const QUuid& playId,
             const QString& colorHex, bool hasDiagram);

    ButtonPanelPickerSessionMemory& m_memory;
    PlayLibraryMetadataCatalog& m_catalog;
    PersistenceManager& m_store;
    Callbacks m_callbacks;
    QString m_nameFilter;
    QString m_newEntryColorHex = QStringLiteral("#FF9500");
    QList<PlaybookSummary> m_playbookSummaries;
    QList<Play> m_cachedLibrarySystemPlays;
    std::optional<QUuid> m_cachedLibraryPlaybookId;
    int m_playsRevision = 0;
    mutable QHash<QString, bool> m_usedDiagramFlags;
};
