#pragma once

#include "ui/UiBinding.h"

#include <QFont>
#include <QLabel>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QMenu;

// The kit that the header above a play diagram is built from: a caption over a 24-point control,
// the chrome around the control, the value text, the menu chevron, a toolbar section, and the
// ready-made action and zoom fields. The play library's pickers wear the same chrome.

enum class PlayDiagramHeaderFieldStyle { classification, viewControl };

// The caption above a field and the value inside it, by style.
QFont playDiagramHeaderCaptionFont(PlayDiagramHeaderFieldStyle style);
QFont playDiagramHeaderValueFont(PlayDiagramHeaderFieldStyle style);

// A caption 14 high (localised when it is a key) over a control 24 high.
class PlayDiagramHeaderLabeledControl : public QWidget {
    Q_OBJECT
public:
    PlayDiagramHeaderLabeledControl(const QString& title, PlayDiagramHeaderFieldStyle style,
                                    QWidget* content, QWidget* parent = nullptr);
    QLabel* captionLabel() const { return m_caption; }
    QWidget* content() const { return m_content; }

private:
    QLabel* m_caption;
    QWidget* m_content;
};

// The rounded background and outline of a field's control: tinted with the accent colour while
// active, else the text background with a faint outline. Its children are laid out in a row
// with 6 of padding on each side, 24 high.
class PlayDiagramHeaderFieldChrome : public QWidget {
    Q_OBJECT
public:
    PlayDiagramHeaderFieldChrome(PlayDiagramHeaderFieldStyle style, bool isActive,
                                 QWidget* parent = nullptr);
    void setActive(bool isActive);
    bool isActive() const { return m_active; }
    QHBoxLayout* row() const { return m_row; }
    QColor fillColor() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlayDiagramHeaderFieldStyle m_style;
    bool m_active;
    QHBoxLayout* m_row;
};

// Paints the field chrome into `rect` of any widget.
void paintPlayDiagramHeaderFieldChrome(QWidget* widget, const QRectF& rect, bool isActive);

// The value shown in a field: a key is looked up, other text shows unchanged; never truncated.
class PlayDiagramHeaderValueText : public QLabel {
    Q_OBJECT
public:
    PlayDiagramHeaderValueText(const QString& text, PlayDiagramHeaderFieldStyle style,
                               QWidget* parent = nullptr);
    void setValue(const QString& text);
};

// The up-and-down chevron that marks a field as a menu, in the secondary colour.
class PlayDiagramHeaderMenuChevron : public QWidget {
    Q_OBJECT
public:
    explicit PlayDiagramHeaderMenuChevron(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {8, 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Fields lined up in a row, 8 apart.
class PlayDiagramHeaderToolbarSection : public QWidget {
    Q_OBJECT
public:
    explicit PlayDiagramHeaderToolbarSection(QWidget* parent = nullptr);
    void addField(QWidget* field);
};

// A labelled plain button showing a symbol and a value inside the chrome; disabled it ignores
// clicks and is drawn faded.
class PlayDiagramHeaderActionField : public PlayDiagramHeaderLabeledControl {
    Q_OBJECT
public:
    PlayDiagramHeaderActionField(const QString& title, const QString& label,
                                 const QString& systemImage, PlayDiagramHeaderFieldStyle style,
                                 bool isActive, bool disabled, std::function<void()> action,
                                 QWidget* parent = nullptr);
    QToolButton* button() const { return m_button; }
    PlayDiagramHeaderFieldChrome* chrome() const { return m_chrome; }
    PlayDiagramHeaderValueText* valueText() const { return m_value; }
    double drawnOpacity() const;

private:
    QToolButton* m_button;
    PlayDiagramHeaderFieldChrome* m_chrome;
    PlayDiagramHeaderValueText* m_value;
};

// "Zoom": minus, a menu of presets under the current percentage, plus. The owner applies the
// steps and keeps the bounds; a chosen preset is written straight into the binding.
class PlayDiagramHeaderZoomField : public PlayDiagramHeaderLabeledControl {
    Q_OBJECT
public:
    static const QList<double>& presets(); // 40 ... 200
    // The percentage truncated towards zero, with a percent sign.
    static QString zoomText(double zoomPercent);
    static bool presetIsCurrent(double preset, double zoomPercent);

    PlayDiagramHeaderZoomField(UiBinding<double> diagramZoomPercent,
                               std::function<void(double)> onAdjust, QWidget* parent = nullptr);
    // Shows the binding's value again.
    void refresh();
    QToolButton* minusButton() const { return m_minus; }
    QToolButton* plusButton() const { return m_plus; }
    QToolButton* menuButton() const { return m_menuButton; }
    QMenu* presetMenu() const { return m_menu; }
    void rebuildMenu();

private:
    UiBinding<double> m_zoom;
    std::function<void(double)> m_onAdjust;
    QToolButton* m_minus;
    QToolButton* m_plus;
    QToolButton* m_menuButton;
    QMenu* m_menu;
};

// A tool button drawn as a header field: the chrome with its own children in a row (the value
// and the chevron) and no menu arrow of the style; its size is that of the row.
class PlayDiagramHeaderMenuButton : public QToolButton {
    Q_OBJECT
public:
    explicit PlayDiagramHeaderMenuButton(QWidget* parent = nullptr);
    QHBoxLayout* row() const { return m_row; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
};
