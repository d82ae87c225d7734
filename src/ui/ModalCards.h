#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class ElidedLabel;
class QLabel;
class UiSymbolView;

// The rows and cards inside a dialog. All take texts that may be localisation keys.

// A rounded card: a background and a 1-point outline over its edge.
class ModalCardFrame : public QWidget {
    Q_OBJECT
public:
    explicit ModalCardFrame(double radius, QWidget* parent = nullptr);

    void setBackground(const QColor& color);
    void setOutline(const QColor& color);
    const QColor& background() const { return m_background; }
    const QColor& outline() const { return m_outline; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    QColor m_background;
    QColor m_outline = Qt::transparent;
};

// A fact: icon, title and subtitle on the control background. Not interactive.
class ModalInfoRow : public ModalCardFrame {
    Q_OBJECT
public:
    ModalInfoRow(const QString& title, const QString& subtitle, const QString& systemImage,
                 const QColor& iconColor, QWidget* parent = nullptr);
};

// Small labelled facts in a row; an empty list draws nothing.
struct ModalSummaryLabel {
    QString text;
    QString systemImage;
};
class ModalSummaryLabels : public QWidget {
    Q_OBJECT
public:
    explicit ModalSummaryLabels(const QList<ModalSummaryLabel>& labels, QWidget* parent = nullptr);
};

// A row that can be ticked; a press anywhere runs the action. The caller owns the selection
// and calls setSelected; the row's size does not change with it.
class ModalSelectableRow : public ModalCardFrame {
    Q_OBJECT
public:
    ModalSelectableRow(const QString& title, const std::optional<QString>& subtitle,
                       bool isSelected, std::function<void()> action, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    ElidedLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    UiSymbolView* icon() const { return m_icon; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_selected = false;
    std::function<void()> m_action;
    UiSymbolView* m_icon;
    ElidedLabel* m_title;
    QLabel* m_subtitle = nullptr;
};

// An option that leads on: icon, title, wrapping subtitle and a chevron. Disabled, it is drawn
// in secondary colours and a press runs nothing. A screen reader finds it as a button (its
// title, its subtitle as description) with a press action.
class ModalOptionCard : public ModalCardFrame {
    Q_OBJECT
public:
    ModalOptionCard(const QString& title, const QString& subtitle, const QString& systemImage,
                    bool isEnabled, std::function<void()> action, QWidget* parent = nullptr);

    bool isOptionEnabled() const { return m_enabled; }
    UiSymbolView* icon() const { return m_icon; }
    QLabel* titleLabel() const { return m_title; }
    const QString& subtitle() const { return m_subtitle; }
    // What a click, Return or a screen reader's press does: the action, when the card is enabled.
    void press();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_enabled;
    std::function<void()> m_action;
    QString m_subtitle;
    UiSymbolView* m_icon;
    QLabel* m_title;
};
