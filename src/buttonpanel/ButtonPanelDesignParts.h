#pragma once

#include "ui/ModalCards.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QToolButton;
class QVBoxLayout;
class UiSymbolView;

// The building blocks of the design inspector's pages and the pickers. Titles may be
// localisation keys.

// A one-point line in the separator colour, between sections.
QWidget* makeSeparatorLine(QWidget* parent);

// A titled card on the control background: the title, an optional wrapping subtitle and the
// content below.
class ButtonPanelDesignGroupCard : public ModalCardFrame {
    Q_OBJECT
public:
    ButtonPanelDesignGroupCard(const QString& title, const std::optional<QString>& subtitle,
                               QWidget* parent = nullptr);

    void setSubtitle(const std::optional<QString>& subtitle);
    QVBoxLayout* contentLayout() const { return m_content; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    QVBoxLayout* m_content;
};

// A row that runs its action when clicked: symbol, title, optional subtitle and a chevron.
class ButtonPanelDesignActionRow : public QWidget {
    Q_OBJECT
public:
    ButtonPanelDesignActionRow(const QString& title, const std::optional<QString>& subtitle,
                               const QString& systemImage, bool isEnabled,
                               std::function<void()> action, QWidget* parent = nullptr);

    void trigger();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::function<void()> m_action;
};

// A tile of the grid that adds one type of button: symbol over a caption.
class ButtonPanelDesignTypeTile : public QWidget {
    Q_OBJECT
public:
    ButtonPanelDesignTypeTile(const QString& systemImage, const QString& caption,
                              std::function<void()> action, QWidget* parent = nullptr);

    void trigger();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_action;
};

// A segmented picker: one checkable segment per title, exactly one checked.
class ButtonPanelSegmentedControl : public QWidget {
    Q_OBJECT
public:
    ButtonPanelSegmentedControl(const QStringList& titles, int selected, QWidget* parent = nullptr);

    int selectedIndex() const;
    // Checks the segment without emitting `selectionChanged`.
    void setSelectedIndex(int index);
    QToolButton* segment(int index) const;

signals:
    // Only for a choice of the user.
    void selectionChanged(int index);

private:
    QButtonGroup* m_group;
    QList<QToolButton*> m_segments;
};
