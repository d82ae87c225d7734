#pragma once

#include "ui/ModalSheet.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QLabel;

// The name a clip carries in one list and its note; in bulk mode one name for several clips.
// A pure view: every decision goes to a callback with the texts as typed (untrimmed), and the
// presenter closes or rebuilds the sheet. The clip preview uses it as well.
class EditItemCategoryModal : public ModalSheet {
    Q_OBJECT
public:
    using TextsCallback = std::function<void(const QString& name, const QString& note)>;

    struct Inputs {
        QString currentCategoryName;
        QString currentNote;
        bool isBulkEdit = false;
        int itemCount = 1;
        TextsCallback onConfirm;
        std::function<void()> onCancel;
        TextsCallback onNavigatePrevious;
        TextsCallback onNavigateNext;
        bool canGoPrevious = false;
        bool canGoNext = false;
        std::optional<QString> indexLabel;
        bool showsDetailedEditEntry = false;
        bool hasDetailedEdit = false;
        TextsCallback onOpenDetailedEdit;
    };

    explicit EditItemCategoryModal(Inputs inputs, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* noteField() const { return m_note; } // null in bulk mode
    QPushButton* saveButton() const { return m_save; }
    QPushButton* previousButton() const { return m_previous; } // null without navigation
    QPushButton* nextButton() const { return m_next; }
    QPushButton* effectsRow() const { return m_effects; } // null without the entry
    QLabel* indexLabel() const { return m_index; }

    void confirm();
    void cancel();
    void navigatePrevious();
    void navigateNext();
    void openDetailedEdit();

protected:
    void cancelFromKeyboard() override { cancel(); }

private:
    QWidget* buildFields(QWidget* parent);
    QWidget* buildEffectsRow(QWidget* parent);
    QWidget* buildNavigationRow(QWidget* parent);
    QString noteText() const;

    Inputs m_inputs;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_note = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_effects = nullptr;
    QLabel* m_index = nullptr;
};
