#pragma once

#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/ModalSheet.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// The play library's own views that the pickers show: the menu picker of a season, team or
// group, the sheet that adds one value, and the sheet that creates a library play. They live in
// the play library's folders; the application installs them through setShared() at start.

// A menu over the values of one kind: an optional entry meaning all (which writes the all
// sentinel), one entry per option and an entry that asks to create a value.
class PlayLibraryMetadataMenuPicker : public QWidget {
    Q_OBJECT
public:
    struct Config {
        QString label;
        std::optional<QString> allLabel;
        QString selection;
        QStringList options;
        QString createTitle;
        bool compact = false;
        std::function<void(const QString& value)> onSelect;
        std::function<void()> onCreateNew;
        std::function<void()> onManage; // none: no manage entry
    };

    using QWidget::QWidget;
    virtual void setSelection(const QString& selection) = 0;
    virtual void setOptions(const QStringList& options) = 0;
    // What the control shows now.
    virtual QString shownText() const = 0;
};

struct NewPlayLibrarySheetConfig {
    PlayLibraryMetadataCatalog* metadataCatalog = nullptr;
    QList<PlayLibraryEntry> libraryEntries;
    QString initialName;
    QString initialSeason;
    QString initialTeam;
    QString initialGroup;
    std::function<void()> onCancel;
    std::function<void(const QString& name, const QString& season, const QString& team,
                       const QString& group)>
        onCreate;
};

class PlayLibraryMetadataViewFactory {
public:
    virtual ~PlayLibraryMetadataViewFactory() = default;

    virtual PlayLibraryMetadataMenuPicker*
    makeMenuPicker(PlayLibraryMetadataMenuPicker::Config config, QWidget* parent) = 0;
    // Hands the typed value to onCreate and closes; cancel calls onCancel and closes.
    virtual ModalSheet* makeCreateMetadataSheet(PlayLibraryMetadataCatalog::Kind kind,
                                                std::function<void()> onCancel,
                                                std::function<void(const QString&)> onCreate,
                                                QWidget* parent) = 0;
    // Hands the trimmed name and the chosen season, team and group to onCreate and closes.
    virtual ModalSheet* makeNewPlayLibrarySheet(NewPlayLibrarySheetConfig config,
                                                QWidget* parent) = 0;

    // The installed views; asking before any is installed is a fault. Main thread.
    static PlayLibraryMetadataViewFactory& shared();
    // Installs `factory` (null: none).
    static void setShared(std::shared_ptr<PlayLibraryMetadataViewFactory> factory);
};
