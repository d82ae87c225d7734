#pragma once

#include "buttonpanel/PlayLibraryMetadataViews.h"
#include "diagram/catalog/PlayLibraryCatalogViewFactory.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/ModalSheet.h"

#include <QPointer>

#include <functional>
#include <optional>

class ModalFooter;
class PlayLibraryMetadataMenuPicker;
class QLineEdit;

// Asks for a library play's new name; confirm hands over the trimmed name. Never closes itself.
class RenamePlayLibrarySheet final : public ModalSheet {
    Q_OBJECT
public:
    RenamePlayLibrarySheet(const QString& initialName, std::function<void()> onCancel,
                           std::function<void(QString)> onConfirm, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    ModalFooter* footer() const { return m_footer; }
    bool canConfirm() const;
    void confirm();

protected:
    void cancelFromKeyboard() override;

private:
    std::function<void()> m_onCancel;
    std::function<void(QString)> m_onConfirm;
    QLineEdit* m_name = nullptr;
    ModalFooter* m_footer = nullptr;
};

// Asks for the name, season, team and group of a new library play. A value created from one of
// its pickers is registered in the catalogue at once and chosen. Closes itself only when made
// with `closesItself` (for hosts that only present it).
class NewPlayLibrarySheet final : public ModalSheet {
    Q_OBJECT
public:
    NewPlayLibrarySheet(NewPlayLibrarySheetConfig config, bool closesItself,
                        QWidget* parent = nullptr);

    QString name() const;
    QString season() const { return m_season; }
    QString team() const { return m_team; }
    QString group() const { return m_group; }
    QLineEdit* nameField() const { return m_name; }
    ModalFooter* footer() const { return m_footer; }
    PlayLibraryMetadataMenuPicker* picker(PlayLibraryMetadataCatalog::Kind kind) const;
    std::optional<PlayLibraryMetadataCatalog::Kind> pendingMetadataCreate() const
    {
        return m_pendingMetadataCreate;
    }
    ModalSheet* metadataCreateSheet() const { return m_createSheet; }

    void applyInitialValues();
    void create();
    void beginMetadataCreate(PlayLibraryMetadataCatalog::Kind kind);
    void cancelMetadataCreate();
    void finishMetadataCreate(const QString& value, PlayLibraryMetadataCatalog::Kind kind);

protected:
    void showEvent(QShowEvent* event) override;
    void cancelFromKeyboard() override;

private:
    QString& value(PlayLibraryMetadataCatalog::Kind kind);
    void refreshPickers();
    void refreshPrimary();

    NewPlayLibrarySheetConfig m_config;
    bool m_closesItself = false;
    QString m_season;
    QString m_team;
    QString m_group;
    std::optional<PlayLibraryMetadataCatalog::Kind> m_pendingMetadataCreate;
    QPointer<ModalSheet> m_createSheet;
    QLineEdit* m_name = nullptr;
    ModalFooter* m_footer = nullptr;
    QList<QPointer<PlayLibraryMetadataMenuPicker>> m_pickers;
};

// The catalogue's pickers and value sheet, with the play library's own new-play sheet.
class PlayLibraryViewFactory final : public PlayLibraryMetadataViewFactory {
public:
    PlayLibraryMetadataMenuPicker* makeMenuPicker(PlayLibraryMetadataMenuPicker::Config config,
                                                  QWidget* parent) override;
    ModalSheet* makeCreateMetadataSheet(PlayLibraryMetadataCatalog::Kind kind,
                                        std::function<void()> onCancel,
                                        std::function<void(const QString&)> onCreate,
                                        QWidget* parent) override;
    ModalSheet* makeNewPlayLibrarySheet(NewPlayLibrarySheetConfig config, QWidget* parent) override;

private:
    PlayLibraryCatalogViewFactory m_pickers;
};
