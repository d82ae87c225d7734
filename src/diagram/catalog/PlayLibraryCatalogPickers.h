#pragma once

#include "buttonpanel/PlayLibraryMetadataViews.h"
#include "diagram/catalog/PlayDiagramHeaderFields.h"
#include "model/Play.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/UiBinding.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;

// The all value of the season, team and group filters.
QString playLibraryFilterAll();

// What a catalogue picker lists: the options, plus a selection that none of them matches
// (ignoring case), sorted in among them. The all value and an empty selection add nothing.
QStringList playLibraryPickerDisplayedOptions(const QStringList& options, const QString& selection);
// The button's text: the all label for the all value, else the selection, else "Elegir".
QString playLibraryPickerSelectionText(const QString& selection,
                                       const std::optional<QString>& allLabel);

// The menu picker of one catalogue kind: a tool button in the header-field look whose menu offers
// the all entry, the options (the selection checked), create and manage.
class PlayLibraryCatalogMenuPicker final : public PlayLibraryMetadataMenuPicker {
    Q_OBJECT
public:
    PlayLibraryCatalogMenuPicker(Config config, PlayDiagramHeaderFieldStyle fieldStyle,
                                 QWidget* parent = nullptr);

    void setSelection(const QString& selection) override;
    void setOptions(const QStringList& options) override;
    QString shownText() const override;

    const QString& selection() const { return m_config.selection; }
    QStringList displayedOptions() const;
    QToolButton* menuButton() const { return m_button; }
    QMenu* menu() const { return m_menu; }
    QLabel* captionLabel() const { return m_caption; }
    // Fills the menu as it opens; tests call it to read the entries.
    void rebuildMenu();

private:
    void choose(const QString& value);

    Config m_config;
    PlayDiagramHeaderFieldStyle m_style;
    QLabel* m_caption = nullptr;
    PlayDiagramHeaderMenuButton* m_button = nullptr;
    PlayDiagramHeaderValueText* m_value = nullptr;
    QMenu* m_menu = nullptr;
};

// Three pickers (season, team, group) over the catalogue's options for a list of plays, and a
// name search. It edits its parent's four filter values and filters nothing itself; the parent
// hears `filtersChanged` and filters its list.
class PlayLibraryPlayFilterPanel final : public QWidget {
    Q_OBJECT
public:
    struct Filters {
        UiBinding<QString> season;
        UiBinding<QString> team;
        UiBinding<QString> group;
        UiBinding<QString> name;
    };

    PlayLibraryPlayFilterPanel(PlayLibraryMetadataCatalog& catalog, QList<Play> plays,
                               Filters filters,
                               std::function<void(PlayLibraryMetadataCatalog::Kind)> onManage,
                               QWidget* parent = nullptr);

    void setPlays(QList<Play> plays);
    // Options from the catalogue and the plays, selections from the bindings.
    void refresh();

    PlayLibraryCatalogMenuPicker* picker(PlayLibraryMetadataCatalog::Kind kind) const;
    QLineEdit* nameField() const { return m_name; }

signals:
    void filtersChanged();

private:
    UiBinding<QString>& binding(PlayLibraryMetadataCatalog::Kind kind);
    void refreshSearchLook();

    QPointer<PlayLibraryMetadataCatalog> m_catalog;
    QList<Play> m_plays;
    Filters m_filters;
    QList<PlayLibraryCatalogMenuPicker*> m_pickers;
    QWidget* m_searchBox = nullptr;
    QLabel* m_searchIcon = nullptr;
    QLineEdit* m_name = nullptr;
};
