#include "production/ProductionScreenStandIns.h"

#include "export/ProductionItemTitles.h"
#include "platform/Localization.h"
#include "ui/ModalSheet.h"
#include "ui/ModalSheetFrame.h"
#include "ui/ModalStandInSheet.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A sheet that says what will be here and closes with its one button.
ModalStandInSheet* standInProductionSheet(const QString& title, std::function<void()> onClose,
                                          QWidget* parent)
{
    auto* sheet = new ModalStandInSheet(title, std::move(onClose), parent);
    sheet->setObjectName(QStringLiteral("standInProductionSheet"));
    return sheet;
}

QWidget* makeStandInPane(const QString& objectName, const QString& title, const QString& detail,
                         const QString& closeTitle, std::function<void()> onClose,
                         QWidget* parent)
{
    auto* pane = new QWidget(parent);
    pane->setObjectName(objectName);
    pane->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(40, 40, 40, 40);
    column->addStretch(1);
    column->addWidget(makeStyledLabel(title, uiFont(UiTextStyle::title2, false),
                                      uiColor(UiColor::primary), true, pane),
                      0, Qt::AlignHCenter);
    column->addWidget(makeStyledLabel(detail, uiFont(UiTextStyle::body), uiColor(UiColor::secondary),
                                      true, pane),
                      0, Qt::AlignHCenter);
    auto* close = new QPushButton(closeTitle, pane);
    close->setObjectName(QStringLiteral("closeButton"));
    applyButtonLook(close, UiButtonLook::prominent);
    QObject::connect(close, &QPushButton::clicked, pane, [onClose] {
        if (onClose)
            onClose();
    });
    column->addWidget(close, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return pane;
}

} // namespace

QWidget* StandInProductionScreenPresenters::makeClipPreview(
    const ProductionClipPreviewRequest& request, QWidget* parent)
{
    QString title;
    for (const ProductionItem& item : request.list.items) {
        if (item.id != request.initialItemId)
            continue;
        std::optional<Mark> mark;
        for (const Mark& candidate : request.marks) {
            if (item.markId && candidate.id == *item.markId)
                mark = candidate;
        }
        title = productionItemDisplayTitle(item, mark, request.categories, QStringLiteral("—"));
    }
    const QUuid itemId = request.initialItemId;
    const auto onClose = request.onClose;
    return makeStandInPane(
        QStringLiteral("clipPreview"), title,
        localizedAppString("app.disponible.en.una.version.posterior"),
        localizedAppString("app.cerrar"),
        [onClose, itemId] {
            if (onClose)
                onClose(itemId);
        },
        parent);
}

QWidget* StandInProductionScreenPresenters::makeCourtView(std::function<void()> onBack,
                                                          QWidget* parent)
{
    return makeStandInPane(QStringLiteral("productionCourtView"),
                           localizedAppString("production.pista"),
                           localizedAppString("app.disponible.en.una.version.posterior"),
                           localizedAppString("production.volver"), std::move(onBack), parent);
}

QWidget* StandInProductionScreenPresenters::makeHelpButton(QWidget*)
{
    return nullptr;
}

QWidget* StandInProductionScreenPresenters::makePreferencesButton(QWidget*)
{
    return nullptr;
}

ModalSheet* StandInProductionScreenPresenters::makeCreateListSheet(
    const QStringList&, std::function<void(const QString&, bool)>, std::function<void()> onCancel,
    QWidget* parent)
{
    return standInProductionSheet(localizedAppString("production.crear.lista"), std::move(onCancel),
                                  parent);
}

ModalSheet* StandInProductionScreenPresenters::makeMergeListsSheet(
    const QString&, const QList<ProductionList>&, std::function<void(const QList<QUuid>&)>,
    std::function<void()> onCancel, QWidget* parent)
{
    return standInProductionSheet(localizedAppString("production.fusionar.listas.2"),
                                  std::move(onCancel), parent);
}

ModalSheet* StandInProductionScreenPresenters::makeImportListsSheet(const QString&,
                                                                    std::function<void()> onClose,
                                                                    QWidget* parent)
{
    return standInProductionSheet(localizedAppString("production.importar"), std::move(onClose),
                                  parent);
}

ModalSheet* StandInProductionScreenPresenters::makeImportProductionSheet(
    const QString&, std::function<void(const ProductionSnapshot&)>,
    std::function<void()> onCancel, QWidget* parent)
{
    return standInProductionSheet(localizedAppString("production.importar"), std::move(onCancel),
                                  parent);
}

ModalSheet* StandInProductionScreenPresenters::makeExportSheet(const ProductionExportRequest&,
                                                               std::function<void()> onClose,
                                                               QWidget* parent)
{
    return standInProductionSheet(localizedAppString("production.exportar"), std::move(onClose),
                                  parent);
}

ModalSheet* StandInProductionScreenPresenters::makeSendToiPadSheet(std::function<void()> onClose,
                                                                   QWidget* parent)
{
    return standInProductionSheet(localizedAppString("production.enviar.listas.al.ipad.por.wi.fi"),
                                  std::move(onClose), parent);
}

ModalSheet* StandInProductionScreenPresenters::makeDiagramEditor(const PlayDiagramEditorContext&,
                                                                 std::function<void()> onDismiss,
                                                                 QWidget* parent)
{
    return standInProductionSheet(localizedAppString("production.diagrama"), std::move(onDismiss),
                                  parent);
}

void StandInProductionScreenPresenters::openAddClipsWindows(const ProductionAddClipsWindowsRequest&) {}

void StandInProductionScreenPresenters::closeAddClipsWindows() {}

void StandInProductionScreenPresenters::chooseProductionFile(
    const QString& startFolder, std::function<void(std::optional<QString>)> completion)
{
    const QString path = QFileDialog::getOpenFileName(
        nullptr, localizedAppString("production.selecciona.archivo.produccion"), startFolder,
        QStringLiteral("%1 (*.pr)").arg(localizedAppString("production.produccion")));
    QTimer::singleShot(0, [completion, path] {
        if (completion)
            completion(path.isEmpty() ? std::nullopt : std::optional<QString>(path));
    });
}

void StandInProductionScreenPresenters::chooseVideoFiles(
    std::function<void(QStringList)> completion)
{
    const QStringList paths = QFileDialog::getOpenFileNames(
        nullptr, localizedAppString("production.selecciona.videos.importar"), QString(),
        QStringLiteral("%1 (*.mp4 *.m4v *.mov *.avi *.mkv *.mpg *.mpeg *.mts *.m2ts *.webm)")
            .arg(localizedAppString("production.videos")));
    QTimer::singleShot(0, [completion, paths] {
        if (completion)
            completion(paths);
    });
}
