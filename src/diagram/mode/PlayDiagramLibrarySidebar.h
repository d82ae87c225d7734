#pragma once

#include "model/Play.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/UiBinding.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class PlayLibraryMetadataManagerSheet;
class PlayLibraryMetadataMenuPicker;
class UserDefaults;

// The settings the library table keeps: its column customisation and the order of its filter
// fields ("season,group,team,playName" when absent).
inline const QString kPlayLibraryColumnCustomizationKey =
    QStringLiteral("quillmere.playLibrary.tableColumnCustomization");
inline const QString kPlayLibraryFilterColumnOrderKey =
    QStringLiteral("quillmere.playLibrary.filterColumnOrder");

enum class PlayLibraryTableColumnKind { season, group, team, playName };

QList<PlayLibraryTableColumnKind> allPlayLibraryTableColumnKinds();
QString playLibraryTableColumnKindText(PlayLibraryTableColumnKind kind);
// Only the exact raw value ("season", "group", "team", "playName") names a kind.
std::optional<PlayLibraryTableColumnKind> playLibraryTableColumnKindFromText(const QString& text);
// The catalogue kind a filter column picks from; the name column has none and reads as group.
PlayLibraryMetadataCatalog::Kind playLibraryCatalogKind(PlayLibraryTableColumnKind kind);
// The stored order read back: every known case once, in the stored order, missing ones appended
// in their natural order; unknown words are ignored.
QList<PlayLibraryTableColumnKind> playLibraryFilterColumnOrder(const std::optional<QString>& stored);

struct PlayLibrarySidebarFilters {
    QString season;
    QString group;
    QString team;
    QString name;

    bool operator==(const PlayLibrarySidebarFilters&) const = default;
};

// Season, group and team equal to the filter exactly or the filter is the all value; the name
// filter, trimmed, empty or contained in the play's name ignoring case.
bool playLibrarySidebarPasses(const PlayLibraryEntry& entry, const PlayLibrarySidebarFilters& filters);
QList<PlayLibraryEntry> playLibrarySidebarVisibleEntries(const QList<PlayLibraryEntry>& entries,
                                                         const PlayLibrarySidebarFilters& filters);

// The catalogue's options for one kind with the values the entries use
// (PlayLibraryMetadataCatalog::optionsForEntries), each value the entries repeat merged once.
QStringList playLibraryOptionsForEntries(const PlayLibraryMetadataCatalog& catalog,
                                         PlayLibraryMetadataCatalog::Kind kind,
                                         const QList<PlayLibraryEntry>& entries);

// What the library table is given: the catalogue, the rows, the drawn play's row, the screen's
// four filters and what each command of the table does.
struct PlayDiagramLibrarySidebarConfig {
    PlayLibraryMetadataCatalog* metadataCatalog = nullptr;
    UserDefaults* defaults = nullptr;
    QList<PlayLibraryEntry> entries;
    std::optional<QString> selectedEntryId;
    UiBinding<QString> seasonFilter;
    UiBinding<QString> groupFilter;
    UiBinding<QString> teamFilter;
    UiBinding<QString> nameFilter;
    std::function<void(const PlayLibraryEntry&)> onSelect;
    std::function<void()> onRefresh;
    std::function<void(const PlayLibraryEntry&)> onDuplicate;
    std::function<void(const QList<PlayLibraryEntry>&)> onDelete;
    std::function<void(const PlayLibraryEntry&)> onRename;
    std::function<void(const PlayLibraryEntry&)> onExportVideo;
    std::function<void(const PlayLibraryEntry&)> onOpenExport;
    std::function<void(const PlayLibraryEntry&)> onProject;
    std::function<void(const PlayLibraryEntry&)> onOrganize;
    std::function<void(const QList<PlayLibraryEntry>&)> onSendToPlaybook;
    std::function<void(const QList<PlayLibraryEntry>&)> onSharePlays;
    std::function<void()> onMetadataCatalogChanged;
};

// The filter of one catalogue kind among the config's bindings.
UiBinding<QString>& playLibraryFilterBinding(PlayDiagramLibrarySidebarConfig& config,
                                             PlayLibraryMetadataCatalog::Kind kind);

// The filter pickers of a library table, each tagged with the catalogue kind it filters.
using PlayLibraryFilterPickers = QList<QPointer<PlayLibraryMetadataMenuPicker>>;
void setPlayLibraryPickerKind(PlayLibraryMetadataMenuPicker* picker,
                              PlayLibraryMetadataCatalog::Kind kind);
PlayLibraryMetadataCatalog::Kind playLibraryPickerKind(const PlayLibraryMetadataMenuPicker* picker);
// Gives each picker the options of its kind for the config's entries.
void refreshPlayLibraryPickerOptions(const PlayLibraryFilterPickers& pickers,
                                     const PlayDiagramLibrarySidebarConfig& config);
// Shows in each picker the value of its filter binding.
void showPlayLibraryPickerSelections(const PlayLibraryFilterPickers& pickers,
                                     PlayDiagramLibrarySidebarConfig& config);
// Presents the catalogue sheet of the config's catalogue and entries over `parent`, open on
// `kind`; none without a catalogue. The sheet deletes itself when closed.
PlayLibraryMetadataManagerSheet*
presentPlayLibraryCatalogManager(const PlayDiagramLibrarySidebarConfig& config,
                                 PlayLibraryMetadataCatalog::Kind kind, QWidget* parent);

// The play library table of the diagram screen.
class PlayDiagramLibrarySidebar : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void setEntries(const QList<PlayLibraryEntry>& entries) = 0;
    virtual void setSelectedEntryId(const std::optional<QString>& entryId) = 0;
    // Shows the filter bindings' values again.
    virtual void refreshFilters() = 0;
};

// Makes the library table (the application's is the play library's own).
class PlayDiagramLibrarySidebarFactory {
public:
    virtual ~PlayDiagramLibrarySidebarFactory() = default;
    virtual PlayDiagramLibrarySidebar* makeSidebar(PlayDiagramLibrarySidebarConfig config,
                                                   QWidget* parent) = 0;
};
