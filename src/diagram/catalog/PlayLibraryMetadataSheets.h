#pragma once

#include "model/Play.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/ModalSheet.h"

#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <optional>

class ModalFooter;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// The text a value sheet hands on: trimmed, or nothing while it is blank or longer than the
// catalogue takes.
std::optional<QString> playLibraryMetadataSheetValue(const QString& typed);

// One text field for a catalogue value, with cancel and a primary button that is enabled while
// the trimmed text is a value the catalogue takes. Each outcome closes the sheet first and then
// runs its callback.
class PlayLibraryMetadataValueSheet : public ModalSheet {
    Q_OBJECT
public:
    QLineEdit* field() const { return m_field; }
    ModalFooter* footer() const { return m_footer; }
    QLabel* problemLabel() const { return m_problem; }
    bool primaryEnabled() const;
    void submit();
    void cancel();

protected:
    PlayLibraryMetadataValueSheet(const QString& title, const QString& subtitle,
                                  const QString& placeholder, const QString& initialText,
                                  const QString& primaryTitle, std::function<void()> onCancel,
                                  std::function<void(const QString&)> onDone, QWidget* parent);
    void cancelFromKeyboard() override { cancel(); }

private:
    void refreshPrimary();

    std::function<void()> m_onCancel;
    std::function<void(const QString&)> m_onDone;
    QLineEdit* m_field = nullptr;
    QLabel* m_problem = nullptr;
    ModalFooter* m_footer = nullptr;
};

// Asks for a new value of a kind; the caller registers it and selects what the catalogue returns.
class CreatePlayLibraryMetadataSheet final : public PlayLibraryMetadataValueSheet {
    Q_OBJECT
public:
    // The example shown in the empty field.
    static QString placeholder(PlayLibraryMetadataCatalog::Kind kind);

    CreatePlayLibraryMetadataSheet(PlayLibraryMetadataCatalog::Kind kind,
                                   std::function<void()> onCancel,
                                   std::function<void(const QString&)> onCreate,
                                   QWidget* parent = nullptr);
};

// Asks for the new text of an existing value; saving an unchanged text is allowed.
class EditPlayLibraryMetadataSheet final : public PlayLibraryMetadataValueSheet {
    Q_OBJECT
public:
    EditPlayLibraryMetadataSheet(PlayLibraryMetadataCatalog::Kind kind, const QString& initialName,
                                 std::function<void()> onCancel,
                                 std::function<void(const QString&)> onConfirm,
                                 QWidget* parent = nullptr);
};

// How many entries use the value in the kind's field, ignoring letter case.
int playLibraryMetadataUsageCount(const QString& value, PlayLibraryMetadataCatalog::Kind kind,
                                  const QList<PlayLibraryEntry>& entries);

// The catalogue's values of one kind with how many library plays use each; creates, renames and
// deletes them through the catalogue (which rewrites the library's plays) and tells the caller
// after each change, so it reloads the entries. Never closes itself: cancel is the way out.
class PlayLibraryMetadataManagerSheet final : public ModalSheet {
    Q_OBJECT
public:
    struct Row {
        QString value;
        int usage = 0;
    };

    PlayLibraryMetadataManagerSheet(PlayLibraryMetadataCatalog& catalog,
                                    QList<PlayLibraryEntry> libraryEntries,
                                    PlayLibraryMetadataCatalog::Kind initialKind,
                                    std::function<void()> onCancel,
                                    std::function<void()> onMetadataChanged,
                                    QWidget* parent = nullptr);

    void setLibraryEntries(QList<PlayLibraryEntry> entries);
    PlayLibraryMetadataCatalog::Kind selectedKind() const { return m_kind; }
    void selectKind(PlayLibraryMetadataCatalog::Kind kind);

    // The listed values and their usage, as drawn now.
    const QList<Row>& rows() const { return m_rows; }
    QString countText() const;
    static QString usageText(int usage);
    QString deleteMessage(const QString& value) const;

    // What the buttons do; the child sheets and the alert are reachable while shown.
    void beginCreate();
    void beginEdit(const QString& value);
    void beginDelete(const QString& value);
    CreatePlayLibraryMetadataSheet* pendingCreateSheet() const { return m_createSheet; }
    EditPlayLibraryMetadataSheet* pendingEditSheet() const { return m_editSheet; }
    QMessageBox* pendingDeleteAlert() const { return m_deleteAlert; }
    std::optional<PlayLibraryMetadataCatalog::Kind> pendingCreateKind() const
    {
        return m_pendingCreate;
    }

    QListWidget* list() const { return m_list; }
    QLabel* emptyLabel() const { return m_empty; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* newButton() const { return m_new; }
    QToolButton* kindButton(PlayLibraryMetadataCatalog::Kind kind) const;
    int refreshToken() const { return m_refreshToken; }

protected:
    void cancelFromKeyboard() override;

private:
    void refresh();
    void changed();
    QWidget* makeRow(const Row& row);

    QPointer<PlayLibraryMetadataCatalog> m_catalog;
    QList<PlayLibraryEntry> m_entries;
    PlayLibraryMetadataCatalog::Kind m_kind;
    std::function<void()> m_onCancel;
    std::function<void()> m_onMetadataChanged;
    std::optional<PlayLibraryMetadataCatalog::Kind> m_pendingCreate;
    int m_refreshToken = 0;
    QList<Row> m_rows;

    QButtonGroup* m_kinds = nullptr;
    QList<QToolButton*> m_kindButtons;
    QLabel* m_count = nullptr;
    QPushButton* m_new = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QPointer<CreatePlayLibraryMetadataSheet> m_createSheet;
    QPointer<EditPlayLibraryMetadataSheet> m_editSheet;
    QPointer<QMessageBox> m_deleteAlert;
};
