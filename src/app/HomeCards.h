#pragma once

#include "model/Date.h"
#include "ui/ModalCards.h"

#include <QAbstractButton>
#include <QColor>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

class QPushButton;
struct Media;

// The day, the abbreviated month and the year in the interface language ("Mar 5, 2024",
// "5 mar 2024").
QString homeDateText(const Date& date);

// The red mark of an item imported from the sibling drawing application.
class ChalkvaneOriginBadge : public QWidget {
    Q_OBJECT
public:
    explicit ChalkvaneOriginBadge(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One statistic that is also a way in: its title over its number on a rounded fill.
class StatCard : public QAbstractButton {
    Q_OBJECT
public:
    StatCard(const QString& title, int value, std::function<void()> action,
             const QColor& backgroundFill, QWidget* parent = nullptr);

    void setValue(int value);
    int value() const { return m_value; }
    // A way in with nothing to count: the symbol stands where the number would.
    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    QString titleText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    int m_value;
    std::function<void()> m_action;
    QColor m_fill;
    QString m_symbol;
};

// The four statistic cards in two rows, and beside them the way into the video editor.
class StatsGrid : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onNewAnalysis;
        std::function<void()> onOpenProduction;
        std::function<void()> onOpenButtonLayout;
        std::function<void()> onOpenDiagramMode;
        std::function<void()> onOpenEditor;
    };

    StatsGrid(const Actions& actions, QWidget* parent = nullptr);
    void setCounts(int analyses, int buttonLayouts, int productions, int playbooks);

    StatCard* analysesCard() const { return m_analyses; }
    StatCard* buttonLayoutsCard() const { return m_buttonLayouts; }
    StatCard* productionsCard() const { return m_productions; }
    StatCard* playbooksCard() const { return m_playbooks; }
    StatCard* editorCard() const { return m_editor; }

private:
    StatCard* m_analyses;
    StatCard* m_buttonLayouts;
    StatCard* m_productions;
    StatCard* m_playbooks;
    StatCard* m_editor;
};

// The analysis still open in memory, with a way back into it.
class ActiveAnalysisCard : public ModalCardFrame {
    Q_OBJECT
public:
    ActiveAnalysisCard(const QString& videoFilename, std::function<void()> onResume,
                       QWidget* parent = nullptr);
    QPushButton* resumeButton() const { return m_resume; }

private:
    QPushButton* m_resume;
};

// One analysed video or production file: name with its badge, date and the three buttons.
// As a card it stands on a rounded fill; as a row of a sheet it lies flat with the buttons at
// the trailing end.
class HomeItemCard : public ModalCardFrame {
    Q_OBJECT
public:
    enum class Look { card, row };
    struct Item {
        QString name;
        Date date;
        bool isChalkvaneImport = false;
        bool canOpen = true;
        bool prominentOpen = false;

        bool operator==(const Item&) const = default;
    };

    HomeItemCard(const Item& item, Look look, std::function<void()> onOpen,
                 std::function<void()> onEdit, std::function<void()> onDelete,
                 QWidget* parent = nullptr);

    // A click outside the buttons runs this (analysis cards only).
    void setOnCardClick(std::function<void()> action) { m_onCardClick = std::move(action); }

    QPushButton* openButton() const { return m_open; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }
    QString nameText() const { return m_name; }
    bool hasBadge() const { return m_badge != nullptr; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_name;
    std::function<void()> m_onCardClick;
    QPushButton* m_open;
    QPushButton* m_edit;
    QPushButton* m_delete;
    ChalkvaneOriginBadge* m_badge = nullptr;
};
