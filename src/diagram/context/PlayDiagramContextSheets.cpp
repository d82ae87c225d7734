#include "diagram/context/PlayDiagramContextSheets.h"

#include "diagram/catalog/CopyPlayStartPickerSheet.h"
#include "platform/Localization.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
std::shared_ptr<PlayDiagramContextEditorSurfaces>& sharedSurfaces()
{
    static std::shared_ptr<PlayDiagramContextEditorSurfaces> surfaces =
        std::make_shared<PlayDiagramContextEditorSurfaces>();
    return surfaces;
}
} // namespace

ModalSheet* PlayDiagramContextEditorSurfaces::makeCopyStartSheet(
    PlayDiagramCopyStartSheetConfig config, QWidget* parent)
{
    return new StandInCopyStartSheet(std::move(config), parent);
}

PlayDiagramContextEditorSurfaces& PlayDiagramContextEditorSurfaces::shared()
{
    return *sharedSurfaces();
}

void PlayDiagramContextEditorSurfaces::setShared(
    std::shared_ptr<PlayDiagramContextEditorSurfaces> surfaces)
{
    sharedSurfaces() =
        surfaces ? std::move(surfaces) : std::make_shared<PlayDiagramContextEditorSurfaces>();
}

ModalSheet* PlayDiagramWorkspaceContextSurfaces::makeCopyStartSheet(
    PlayDiagramCopyStartSheetConfig config, QWidget* parent)
{
    PlayLibraryMetadataCatalog& catalog = config.metadataCatalog
                                              ? *config.metadataCatalog
                                              : PlayLibraryMetadataCatalog::shared();
    return new CopyPlayStartPickerSheet(catalog, std::move(config.candidatePlays),
                                        std::move(config.onCancel), std::move(config.onSelect),
                                        parent);
}

StandInCopyStartSheet::StandInCopyStartSheet(PlayDiagramCopyStartSheetConfig config,
                                             QWidget* parent)
    : ModalSheet(parent), m_config(std::move(config))
{
    setObjectName(QStringLiteral("copyStartSheet"));
    setWindowTitle(localizedAppString(QStringLiteral("diagram.copiar.inicio")));
    setMinimumSize(420, 360);
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    layout->setContentsMargins(11, 11, 11, 11);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("copyStartList"));
    for (const Play& play : m_config.candidatePlays)
        m_list->addItem(play.name);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(localizedAppString(QStringLiteral("app.cancelar")), this);
    cancel->setObjectName(QStringLiteral("copyStartCancel"));
    applyButtonLook(cancel, UiButtonLook::bordered);
    m_use = new QPushButton(localizedAppString(QStringLiteral("diagram.usar")), this);
    m_use->setObjectName(QStringLiteral("copyStartUse"));
    applyButtonLook(m_use, UiButtonLook::prominent);
    m_use->setEnabled(false);
    buttons->addWidget(cancel);
    buttons->addWidget(m_use);
    layout->addLayout(buttons);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_use->setEnabled(row >= 0); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelFromKeyboard(); });
    connect(m_use, &QPushButton::clicked, this, [this] {
        const int row = m_list->currentRow();
        if (row < 0 || row >= m_config.candidatePlays.size())
            return;
        const Play source = m_config.candidatePlays[row];
        const auto onSelect = m_config.onSelect;
        dismiss();
        if (onSelect)
            onSelect(source);
    });
}

void StandInCopyStartSheet::cancelFromKeyboard()
{
    const auto onCancel = m_config.onCancel;
    dismiss();
    if (onCancel)
        onCancel();
}
