#pragma once

#include "court/CourtChartSnapshot.h"
#include "ui/ModalSheet.h"

#include <QStringList>

#include <functional>

class ModalFooter;
class QLabel;
class QLineEdit;

// What the append sheet says for a summary: the count lines, whether every mark is already in
// the list, and the confirm button's title and state.
struct CourtPistaAppendSheetTexts {
    QString destination;
    QString totalLine;
    QString withCoordinateLine;    // empty when no mark has a court position
    QString withoutCoordinateLine; // empty when every mark has one
    QString newAndPresentLine;     // empty when no mark is in the list yet
    QString allPresentLine;        // empty unless every mark is already in the list
    QString confirmTitle;
    bool confirmEnabled = false;

    static CourtPistaAppendSheetTexts make(const QString& listName,
                                           const CourtPistaAppendMarksSummary& summary);
};

// Shows, before filtered marks are appended to a production list, how many there are, how many
// have a court position and how many are new to the list. It only shows: the panel computes the
// counts, appends, and closes the sheet in its actions.
class CourtPistaAppendMarksConfirmSheet : public ModalSheet {
    Q_OBJECT
public:
    CourtPistaAppendMarksConfirmSheet(const QString& listName,
                                      const CourtPistaAppendMarksSummary& summary,
                                      std::function<void()> onCancel,
                                      std::function<void()> onConfirm, QWidget* parent = nullptr);

    ModalFooter* footer() const { return m_footer; }
    QStringList shownLines() const; // the texts between the title and the buttons, in order

protected:
    void cancelFromKeyboard() override;

private:
    std::function<void()> m_onCancel;
    std::function<void()> m_onConfirm;
    QList<QLabel*> m_lines;
    ModalFooter* m_footer = nullptr;
};

// The rules of the new-list sheet: the name trimmed, refused when blank or used by a list of
// the production (exact text: letter case matters), and at least one mark to put in.
struct CourtPistaNewListValidation {
    QString trimmedName;
    bool isDuplicateName = false;
    bool canCreate = false;

    static CourtPistaNewListValidation of(const QString& listName, int markCount,
                                          const QStringList& existingListNames);
};

// Asks for the name of a new list made from the court filter. The panel owns the name: every
// edit goes to `onListNameChanged`; Return only ends the edit; Create reads the panel's name.
class CourtPistaNewListSheet : public ModalSheet {
    Q_OBJECT
public:
    CourtPistaNewListSheet(const QString& listName, int markCount,
                           const QStringList& existingListNames, const QString& detailText,
                           std::function<void(const QString&)> onListNameChanged,
                           std::function<void()> onCancel, std::function<void()> onCreate,
                           QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_field; }
    QLabel* duplicateWarning() const { return m_warning; }
    ModalFooter* footer() const { return m_footer; }
    CourtPistaNewListValidation validation() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void cancelFromKeyboard() override;

private:
    void refresh();

    int m_markCount;
    QStringList m_existingListNames;
    std::function<void(const QString&)> m_onListNameChanged;
    std::function<void()> m_onCancel;
    std::function<void()> m_onCreate;
    QLineEdit* m_field = nullptr;
    QLabel* m_warning = nullptr;
    ModalFooter* m_footer = nullptr;
};

// The line under the name field that the production court panel passes.
QString courtNewListDetailText(int markCount);
