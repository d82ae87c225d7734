#pragma once

#include "marking/MarkingSystemPlayResolver.h"
#include "model/ButtonLayoutSnapshot.h"

#include <QList>
#include <QPushButton>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>

class AppState;
class MarkingViewModel;
class MarkingWorkspaceSession;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;

// A button that shows a value over up to two lines with up/down chevrons at its end and opens
// a menu: the pickers of the curation cards.
class MarkingMenuLabelButton : public QPushButton {
    Q_OBJECT
public:
    explicit MarkingMenuLabelButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The side of the trim editor that retags the selected action at once: its category (or
// system, whose play link follows), its descriptors (or players), its note, and a new court
// position where the action takes one. Every change goes to the view model's curation, which
// stores the mark. The host hands in the titles offered, built with the functions below.
class MarkingTrimModalCurationInfoSection : public QWidget {
    Q_OBJECT
public:
    MarkingTrimModalCurationInfoSection(MarkingViewModel& viewModel,
                                        MarkingWorkspaceSession& session, AppState& store,
                                        MarkingSystemPlayResolver resolver,
                                        QWidget* parent = nullptr);

    void setTitles(const QList<QString>& categoryTitles, const QList<QString>& descriptorTitles);
    const QList<QString>& categoryTitles() const { return m_categoryTitles; }
    const QList<QString>& descriptorTitles() const { return m_descriptorTitles; }

    // --- Title lists ------------------------------------------------------------------------
    static void appendCurationTitle(const QString& title, QSet<QString>& seen,
                                    QList<QString>& titles);
    static QList<QString> layoutButtonTitles(const std::optional<ButtonLayoutSnapshot>& layout,
                                             ButtonType type);
    static QList<QString> curationCategoryTitles(const AppState& store,
                                                 MarkingWorkspaceSession& session,
                                                 const std::optional<ButtonLayoutSnapshot>& layout,
                                                 MarkingViewModel& viewModel);
    static QList<QString>
    curationDescriptorTitles(MarkingWorkspaceSession& session,
                             const std::optional<ButtonLayoutSnapshot>& layout,
                             MarkingViewModel& viewModel);

    // --- What the cards do --------------------------------------------------------------------
    void chooseCategory(const QString& title);
    void toggleDescriptor(const QString& title);
    void editNote(const QString& text);
    void askForCourtPosition();
    bool showsCourtCard() const;

    // Redraws from the view model; a note being typed is left as typed.
    void refresh();

    QLabel* noSelectionLabel() const { return m_noSelection; }
    MarkingMenuLabelButton* categoryButton() const { return m_categoryButton; }
    MarkingMenuLabelButton* descriptorButton() const { return m_descriptorButton; }
    QLabel* categoryEmptyLabel() const { return m_categoryEmpty; }
    QLabel* descriptorMessageLabel() const { return m_descriptorMessage; }
    QPlainTextEdit* noteField() const { return m_note; }
    QPushButton* courtButton() const { return m_courtButton; }
    QWidget* courtCard() const { return m_courtCard; }
    QMenu* makeCategoryMenu(QWidget* parent);
    QMenu* makeDescriptorMenu(QWidget* parent);

private:
    QWidget* makeCard(const QString& titleKey, QWidget* content);
    void fillCategoryMenu(QMenu* menu);
    void fillDescriptorMenu(QMenu* menu);
    std::optional<qsizetype> selectedRecord() const;
    QString recordNote(qsizetype index) const;
    void resizeNoteField();

    MarkingViewModel& m_viewModel;
    MarkingWorkspaceSession& m_session;
    AppState& m_store;
    MarkingSystemPlayResolver m_resolver;
    QList<QString> m_categoryTitles;
    QList<QString> m_descriptorTitles;
    bool m_writingNote = false;
    // The action whose note the field shows.
    std::optional<QUuid> m_noteActionId;

    QLabel* m_noSelection = nullptr;
    QWidget* m_cards = nullptr;
    QStackedWidget* m_categoryContent = nullptr;
    QLabel* m_categoryEmpty = nullptr;
    MarkingMenuLabelButton* m_categoryButton = nullptr;
    QStackedWidget* m_descriptorContent = nullptr;
    QLabel* m_descriptorMessage = nullptr;
    MarkingMenuLabelButton* m_descriptorButton = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QWidget* m_courtCard = nullptr;
    QPushButton* m_courtButton = nullptr;
};
