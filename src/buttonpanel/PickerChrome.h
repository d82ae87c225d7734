#pragma once

#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class ButtonPanelPickerSessionMemory;
class ButtonPanelExpandableNameSearch;
class PlayLibraryMetadataMenuPicker;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

// The fixed 920 × 640 point panel both pickers are drawn in: the content, inset by 28, at the
// top-leading corner, on the window background.
class ButtonPanelPickerModalChrome : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 920;
    static constexpr int height = 640;
    static constexpr int inset = 28;

    explicit ButtonPanelPickerModalChrome(QWidget* parent = nullptr);
    // Takes the content; call once.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content = nullptr;
};

// The name search of the pickers: a caption over a magnifier that opens into a text field with a
// close button. Every keystroke changes the filter; closing clears it. While collapsed with a
// filter in force the magnifier takes the accent colour.
class ButtonPanelExpandableNameSearch : public QWidget {
    Q_OBJECT
public:
    explicit ButtonPanelExpandableNameSearch(QWidget* parent = nullptr);

    const QString& nameFilter() const { return m_nameFilter; }
    void setNameFilter(const QString& filter);
    bool isExpanded() const { return m_expanded; }
    // Opening gives the field the keyboard focus.
    void setExpanded(bool expanded);

    QToolButton* searchButton() const { return m_searchButton; }
    QLineEdit* field() const { return m_field; }
    QToolButton* closeButton() const { return m_closeButton; }
    bool magnifierIsAccented() const;

signals:
    void nameFilterChanged(const QString& filter);
    void expandedChanged(bool expanded);

private:
    void refresh();

    QString m_nameFilter;
    bool m_expanded = false;
    QToolButton* m_searchButton = nullptr;
    QWidget* m_expandedRow = nullptr;
    QLineEdit* m_field = nullptr;
    QToolButton* m_closeButton = nullptr;
};

// A picker's text button: the localised text of `key`, the look, an object name for tests.
QPushButton* makePickerButton(const QString& key, UiButtonLook look, const QString& name,
                              QWidget* parent);

// The team filter both pickers show: the remembered team, "all teams" and a "new team" entry.
PlayLibraryMetadataMenuPicker* makePickerTeamFilter(ButtonPanelPickerSessionMemory& memory,
                                                    std::function<void()> onCreateTeam,
                                                    QWidget* parent);

// The row both pickers put above their lists: "from text", the prominent create button and the
// name search, whose filter goes to `onNameFilter`.
struct PickerCreationRow {
    QHBoxLayout* layout = nullptr;
    QPushButton* fromText = nullptr;
    QPushButton* create = nullptr;
    ButtonPanelExpandableNameSearch* nameSearch = nullptr;
};
PickerCreationRow makePickerCreationRow(const QString& createKey, const QString& fromTextName,
                                        const QString& createName,
                                        std::function<void(const QString&)> onNameFilter,
                                        QWidget* parent);

// The palette tile size both pickers use.
inline constexpr double kPickerTileMinWidth = 128;
inline constexpr double kPickerTileHeight = 50;

// A text style's font at semibold weight, for the pickers' section titles.
inline QFont pickerSemiboldFont(UiTextStyle style)
{
    QFont font = uiFont(style);
    font.setWeight(QFont::DemiBold);
    return font;
}
