#pragma once

#include "model/PlayDiagramTextStyle.h"
#include "ui/UiBinding.h"

#include <QToolButton>
#include <QWidget>

#include <optional>

class HexColorWellView;
class QComboBox;
class QLabel;
class QSlider;

// A toggle or alignment button of the text style panel: a letter or symbol on a rounded face,
// accent-tinted while on.
class PlayDiagramStyleToggleButton : public QToolButton {
    Q_OBJECT
public:
    explicit PlayDiagramStyleToggleButton(QWidget* parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    QSize sizeHint() const override { return {28, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_on = false;
};

// The controls that set a diagram text's style: bold, italic, underline, colour, design, size
// and optionally alignment. Every control writes the bound style at once; the panel keeps
// nothing of its own.
class PlayDiagramTextStylePanel : public QWidget {
    Q_OBJECT
public:
    PlayDiagramTextStylePanel(UiBinding<PlayDiagramTextStyle> style, QString fallbackColorHex,
                              std::optional<QString> title, bool compactToolbar,
                              bool showsAlignment, QWidget* parent = nullptr);

    // Redraws every control from the bound style.
    void refresh();

    PlayDiagramStyleToggleButton* boldButton() const { return m_bold; }
    PlayDiagramStyleToggleButton* italicButton() const { return m_italic; }
    PlayDiagramStyleToggleButton* underlineButton() const { return m_underline; }
    PlayDiagramStyleToggleButton* alignmentButton(PlayDiagramTextAlignment alignment) const;
    HexColorWellView* colorWell() const { return m_well; }
    QComboBox* designMenu() const { return m_design; }
    QSlider* sizeSlider() const { return m_slider; }
    QLabel* sizeReadout() const { return m_readout; }
    QLabel* titleLabel() const { return m_title; }

signals:
    // The bound style was written.
    void styleChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void write(const std::function<void(PlayDiagramTextStyle&)>& change);
    void buildCompact(bool showsAlignment);
    void buildVertical(bool showsAlignment);

    UiBinding<PlayDiagramTextStyle> m_style;
    QString m_fallbackColorHex;
    bool m_compact;
    QLabel* m_title = nullptr;
    PlayDiagramStyleToggleButton* m_bold;
    PlayDiagramStyleToggleButton* m_italic;
    PlayDiagramStyleToggleButton* m_underline;
    QList<PlayDiagramStyleToggleButton*> m_alignments;
    HexColorWellView* m_well;
    QComboBox* m_design;
    QLabel* m_readout;
    QLabel* m_sizeCaption = nullptr;
    QSlider* m_slider;
};
