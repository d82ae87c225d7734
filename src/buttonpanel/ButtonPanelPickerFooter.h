#pragma once

#include "model/DynamicButtonPalette.h"

#include <QWidget>

#include <functional>

class ButtonPanelPickerSessionMemory;
class QLabel;
class QPushButton;

// The strip under the marking button panel: one button per picker with the number of systems or
// players used in this match, and the first names of both.
class ButtonPanelPickerFooter : public QWidget {
    Q_OBJECT
public:
    ButtonPanelPickerFooter(ButtonPanelPickerSessionMemory& memory,
                            std::function<void()> onOpenSystems,
                            std::function<void()> onOpenPlayers, QWidget* parent = nullptr);

    // Up to three systems and three players, " · " between them, " · …" when some are left out;
    // empty without any.
    static QString summaryText(const QList<DynamicPaletteEntry>& systems,
                               const QList<DynamicPaletteEntry>& players);
    // "Abrir <title in lower case>", or "<n> usados en este partido — abrir lista", looked up
    // with the Spanish sentence as the key.
    static QString buttonToolTip(const QString& shownTitle, qsizetype count);

    QPushButton* systemsButton() const { return m_systems; }
    QPushButton* playersButton() const { return m_players; }
    QLabel* summaryLabel() const { return m_summary; }
    qsizetype systemsCount() const;
    qsizetype playersCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    ButtonPanelPickerSessionMemory& m_memory;
    QPushButton* m_systems = nullptr;
    QPushButton* m_players = nullptr;
    QLabel* m_summary = nullptr;
};
