#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "ui/ModalCards.h"

#include <QWidget>

#include <functional>

class ElidedLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;
class UiSymbolView;

// The building blocks of the export options: a disclosure section, a format card, the speed
// row and the video format block. Each shows what it is told in refresh-like setters and
// reports only the user's own changes, so values written from outside never echo back.

// A title row with a disclosure triangle over content that shows while open. The panel's
// sections title in caption and show a summary beside the title while closed; the PDF
// sub-sections title in subheadline and have none.
class PlayDiagramExportDisclosure : public QWidget {
    Q_OBJECT
public:
    enum class Look { section, subsection };

    PlayDiagramExportDisclosure(const QString& title, Look look, int contentSpacing,
                                QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void setSummary(const QString& summary);
    QString summary() const;
    bool isSummaryShown() const;
    QToolButton* toggleButton() const { return m_toggle; }
    QVBoxLayout* contentLayout() const { return m_contentLayout; }
    QWidget* content() const { return m_content; }

signals:
    void expandedChanged(bool expanded);

private:
    void showState();

    bool m_expanded = false;
    QToolButton* m_toggle;
    ElidedLabel* m_summary = nullptr;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
};

// One format of the chooser: selection mark, symbol, title and explanation on a rounded card.
// A click chooses it unless it is disabled (then it is drawn at 45 % opacity).
class PlayDiagramExportFormatCard : public ModalCardFrame {
    Q_OBJECT
public:
    PlayDiagramExportFormatCard(PlayDiagramExportFormat format, std::function<void()> action,
                                QWidget* parent = nullptr);

    PlayDiagramExportFormat format() const { return m_format; }
    void setState(bool isSelected, bool isDisabled);
    bool isCardSelected() const { return m_selected; }
    bool isCardDisabled() const { return m_disabled; }
    double opacity() const { return m_disabled ? 0.45 : 1.0; }
    UiSymbolView* selectionMark() const { return m_mark; }
    UiSymbolView* symbol() const { return m_symbol; }
    QLabel* titleLabel() const { return m_title; }
    // What a click, Space or Return does.
    void press();

    static QString symbolName(PlayDiagramExportFormat format);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PlayDiagramExportFormat m_format;
    std::function<void()> m_action;
    bool m_selected = false;
    bool m_disabled = false;
    UiSymbolView* m_mark;
    UiSymbolView* m_symbol;
    QLabel* m_title;
};

// "Velocidad" and a menu of the playback speeds, the current one checked.
class PlayDiagramExportSpeedRow : public QWidget {
    Q_OBJECT
public:
    PlayDiagramExportSpeedRow(std::function<void(double)> onChoose, QWidget* parent = nullptr);

    void setSpeed(double speed);
    QToolButton* menuButton() const { return m_button; }
    QMenu* menu() const { return m_menu; }

private:
    std::function<void(double)> m_onChoose;
    QToolButton* m_button;
    QMenu* m_menu;
};

// Resolution, bitrate and sound of a video export.
class PlayDiagramVideoFormatSection : public QWidget {
    Q_OBJECT
public:
    PlayDiagramVideoFormatSection(std::function<void(PlayDiagramVideoExportSettings)> onChange,
                                  QWidget* parent = nullptr);

    void setSettings(const PlayDiagramVideoExportSettings& settings);
    QComboBox* resolutionPicker() const { return m_resolution; }
    QComboBox* bitratePicker() const { return m_bitrate; }
    QCheckBox* muteToggle() const { return m_mute; }

private:
    void report();

    std::function<void(PlayDiagramVideoExportSettings)> m_onChange;
    QComboBox* m_resolution;
    QComboBox* m_bitrate;
    QCheckBox* m_mute;
};

// The export frame size as the pickers and summaries show it ("1920×1080").
QString playDiagramExportResolutionLabel(ExportResolution resolution);

// A card of the options: rows stacked 12 apart, padded 12, on the control background.
ModalCardFrame* makeExportOptionsCard(QVBoxLayout** rows, QWidget* parent);
// Caption, semibold, secondary: the heading of a group.
QLabel* makeExportOptionsHeading(const QString& key, QWidget* parent);
// The orange note of the export screens; `label` is its text.
QWidget* makePlayDiagramExportNote(QLabel** label, QWidget* parent);
