#pragma once

#include "ui/ModalSheet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ModalFooter;
class ModalSelectableRow;
class PersistenceManager;
class QLabel;

// The saved panels of the "Botonera" folder, one row each; "Abrir" hands the chosen name back.
// The list is read again every time the sheet is shown, and the first name is then selected
// when none is.
class ButtonLayoutPickerModal : public ModalSheet {
    Q_OBJECT
public:
    ButtonLayoutPickerModal(PersistenceManager& store, std::function<void(const QString&)> onSelect,
                            QWidget* parent = nullptr);

    const QStringList& layouts() const { return m_layouts; }
    std::optional<QString> selectedLayout() const { return m_selectedLayout; }
    void selectLayout(const QString& name);
    // The primary action: hands the selection to onSelect, then closes.
    void openSelected();
    const QList<ModalSelectableRow*>& rows() const { return m_rows; }
    ModalFooter* footer() const { return m_footer; }
    QLabel* emptyMessage() const { return m_empty; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    PersistenceManager& m_store;
    std::function<void(const QString&)> m_onSelect;
    QStringList m_layouts;
    std::optional<QString> m_selectedLayout;
    QWidget* m_body = nullptr;
    QList<ModalSelectableRow*> m_rows;
    ModalFooter* m_footer = nullptr;
    QLabel* m_empty = nullptr;
};

// Whether a panel chosen in the library is to be used for the next new analysis. Each answer
// calls its callback and then closes the sheet.
class ButtonLayoutUsePromptModal : public ModalSheet {
    Q_OBJECT
public:
    ButtonLayoutUsePromptModal(const QString& layoutName, std::function<void()> onUse,
                               std::function<void()> onSkip, QWidget* parent = nullptr);

    QLabel* sentence() const { return m_sentence; }
    ModalFooter* footer() const { return m_footer; }

    // The sentence under the title: the name between guillemets and what using it means.
    static QString sentenceText(const QString& layoutName);

protected:
    void cancelFromKeyboard() override;

private:
    std::function<void()> m_onUse;
    std::function<void()> m_onSkip;
    QLabel* m_sentence = nullptr;
    ModalFooter* m_footer = nullptr;
};
