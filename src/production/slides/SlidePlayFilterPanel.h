#pragma once

#include "model/Play.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/UiBinding.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;

// The play filters of the diagram slide sheet: season, team and group, each a value the plays
// use (as the metadata catalogue offers them) or all, and a name field. It edits the four filters
// only through their bindings and says which changed. Stands in for the play library's own
// filter panel until that one is shared.
class SlidePlayFilterPanel : public QWidget {
    Q_OBJECT
public:
    struct Bindings {
        UiBinding<QString> season;
        UiBinding<QString> team;
        UiBinding<QString> group;
        UiBinding<QString> name;
    };

    SlidePlayFilterPanel(PlayLibraryMetadataCatalog& metadataCatalog, Bindings bindings,
                         QWidget* parent = nullptr);

    void setPlays(const QList<Play>& plays);

    QComboBox* picker(PlayLibraryMetadataCatalog::Kind kind) const;
    QLineEdit* nameField() const { return m_name; }

signals:
    void choiceChanged(PlayLibraryMetadataCatalog::Kind kind);
    void nameChanged();

private:
    UiBinding<QString>& binding(PlayLibraryMetadataCatalog::Kind kind);
    void refreshOptions();

    PlayLibraryMetadataCatalog& m_metadata;
    Bindings m_bindings;
    QList<Play> m_plays;
    QComboBox* m_season;
    QComboBox* m_team;
    QComboBox* m_group;
    QLineEdit* m_name;
};
