#pragma once

#include "model/Play.h"
#include "model/PlaybookDocument.h"
#include "ui/UiBinding.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class PersistenceManager;

// What the diagram slide sheet offers and how it keeps the choice valid: the playbooks that have
// plays to show, the filters over their plays, and the playbook and play chosen (written through
// the presenter's bindings). No widget.

struct DiagramSlideCatalogEntry {
    PlaybookSummary summary;
    QList<Play> plays; // by name, numbers by value; never empty

    bool operator==(const DiagramSlideCatalogEntry&) const = default;
};

// The playbooks of the store with their plays: the library first, then by name ignoring case;
// the library's own plays, other playbooks' plays as their outline names them from the library.
// Playbooks without plays, and those that do not load, are left out. Main thread.
QList<DiagramSlideCatalogEntry> loadDiagramSlideCatalog(PersistenceManager& store);

// "Cuernos (Sets · 2024)": the play's name and its team, group and season where set.
QString diagramSlidePlayOptionLabel(const Play& play);
// "1×", "0,5×": a speed as a multiple of normal speed (0.375), between 0.5 and 2.
QString diagramSlideSpeedLabel(double speed);
// The speeds the sheet offers: half to double speed.
const QList<double>& diagramSlideSpeedPresets();

class DiagramSlideCatalog {
public:
    struct Bindings {
        UiBinding<std::optional<QUuid>> selectedPlaybookId;
        UiBinding<std::optional<QUuid>> selectedPlayId;
        UiBinding<int> stepIndex;
    };

    explicit DiagramSlideCatalog(Bindings bindings);

    void setCatalog(const QList<DiagramSlideCatalogEntry>& catalog);
    const QList<DiagramSlideCatalogEntry>& catalog() const { return m_catalog; }

    // Filters: season, team and group match exactly or are the all sentinel; the name filter,
    // trimmed, is contained in the play's name ignoring case.
    QString seasonFilter;
    QString teamFilter;
    QString groupFilter;
    QString nameFilter;
    bool passes(const Play& play) const;

    QList<Play> allCatalogPlays() const;
    QList<const DiagramSlideCatalogEntry*> filteredCatalog() const;
    const DiagramSlideCatalogEntry* selectedCatalogEntry() const;
    QList<const Play*> filteredPlays() const;
    std::optional<Play> selectedPlay() const;
    bool isSelectionValid() const;
    QString statusText() const;
    // "Ataque (12)": the playbook with the number of its plays that pass the filters.
    QString playbookOptionLabel(const DiagramSlideCatalogEntry& entry) const;

    // Keeps the choice among what the filters show: the chosen playbook when it is visible,
    // else the library, else the first visible playbook; the chosen play when it is visible,
    // else the first visible one with step 0.
    void reconcileSelection();
    void selectPlaybook(const QUuid& playbookId, bool keepPlayIfVisible);
    void choosePlay(const QUuid& playId);

    const Bindings& bindings() const { return m_bindings; }

private:
    Bindings m_bindings;
    QList<DiagramSlideCatalogEntry> m_catalog;
};
