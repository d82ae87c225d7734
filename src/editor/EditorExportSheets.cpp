#include "editor/EditorExportSheets.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// --- Dialog --------------------------------------------------------------------------------

ExportDialogView::ExportDialogView(const QString& projectName,
                                   std::function<void(const QString&)> onExport,
                                   std::function<void()> onCancel, QWidget* parent,
                                   const QString& folder)
    : ModalSheet(parent), m_projectName(projectName), m_folder(folder),
      m_onExport(std::move(onExport)), m_onCancel(std::move(onCancel)), m_panel(defaultSavePanel())
{
    setObjectName(QStringLiteral("editorExportDialog"));
    auto* content = new QWidget(this);
    layout()->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(20);
    content->setFixedWidth(400);
    QFont titleFont = uiFont(UiTextStyle::title2);
    titleFont.setBold(true);
    QLabel* title = makeStyledLabel(localizedAppString("editor.exportar.proyecto"), titleFont,
                                    uiColor(UiColor::primary), false, this);
    QLabel* hint =
        makeStyledLabel(localizedAppString("editor.selecciona.donde.guardar.el.video.exportado"),
                        uiFont(UiTextStyle::body), uiColor(UiColor::secondary), true, this);
    for (QLabel* label : {title, hint}) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    m_choose = new QPushButton(localizedAppString("editor.elegir.ubicacion"), this);
    m_choose->setObjectName(QStringLiteral("editorExportChoose"));
    applyButtonLook(m_choose, UiButtonLook::prominent);
    connect(m_choose, &QPushButton::clicked, this, &ExportDialogView::chooseLocation);
    column->addWidget(m_choose, 0, Qt::AlignHCenter);
    m_cancel = new QPushButton(localizedAppString("app.cancelar"), this);
    applyButtonLook(m_cancel, UiButtonLook::bordered);
    connect(m_cancel, &QPushButton::clicked, this, &ExportDialogView::cancelFromKeyboard);
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);
}

QString ExportDialogView::proposedFileName(const QString& projectName)
{
    return projectName + QStringLiteral(".mp4");
}

ExportDialogView::SavePanel ExportDialogView::defaultSavePanel()
{
    return [](QWidget* parent, const QString& folder, const QString& proposedName,
              std::function<void(std::optional<QString>)> done) {
        // A window of its own: the dialog stays up meanwhile. Without a folder Qt would open
        // where the last panel of the program was, which may be its own hidden data folder.
        const QString start = QFileInfo(folder).isDir() ? folder : QDir::homePath();
        auto* panel =
            new QFileDialog(parent->window(), QString(), start, QStringLiteral("MPEG-4 (*.mp4)"));
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setAcceptMode(QFileDialog::AcceptSave);
        panel->setFileMode(QFileDialog::AnyFile);
        panel->setDefaultSuffix(QStringLiteral("mp4"));
        panel->selectFile(proposedName);
        panel->setWindowModality(Qt::ApplicationModal);
        auto answered = std::make_shared<bool>(false);
        QObject::connect(panel, &QFileDialog::fileSelected, panel,
                         [done, answered](const QString& path) {
                             *answered = true;
                             done(path.isEmpty() ? std::nullopt : std::optional<QString>(path));
                         });
        QObject::connect(panel, &QFileDialog::finished, panel, [done, answered](int) {
            if (!*answered) {
                *answered = true;
                done(std::nullopt);
            }
        });
        panel->show();
    };
}

void ExportDialogView::chooseLocation()
{
    if (!m_panel)
        return;
    QPointer<ExportDialogView> self(this);
    m_panel(this, m_folder, proposedFileName(m_projectName), [self](std::optional<QString> path) {
        if (!self)
            return;
        if (path && !path->isEmpty()) {
            if (self->m_onExport)
                self->m_onExport(*path);
        } else {
            self->cancelFromKeyboard();
        }
    });
}

void ExportDialogView::cancelFromKeyboard()
{
    if (m_onCancel)
        m_onCancel();
}

// --- Progress ------------------------------------------------------------------------------

ExportProgressView::ExportProgressView(std::function<void()> onCancel,
                                       std::function<void()> onDismiss, QWidget* parent)
    : ModalSheet(parent), m_onCancel(std::move(onCancel)), m_onDismiss(std::move(onDismiss)),
      m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("editorExportProgress"));
    auto* content = new QWidget(this);
    layout()->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(24);
    content->setMinimumWidth(420);
    QFont titleFont = uiFont(UiTextStyle::title3);
    titleFont.setBold(true);
    QLabel* title = makeStyledLabel(localizedAppString("editor.exportando"), titleFont,
                                    uiColor(UiColor::primary), false, this);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    column->addWidget(m_bar);
    m_percent = makeStyledLabel(QString(), uiFont(UiTextStyle::caption), uiColor(UiColor::secondary),
                                false, this);
    m_percent->setObjectName(QStringLiteral("editorExportPercent"));
    m_percent->setAlignment(Qt::AlignCenter);
    column->addWidget(m_percent);
    m_status = makeStyledLabel(QString(), uiFont(UiTextStyle::subheadline),
                               uiColor(UiColor::secondary), true, this);
    m_status->setObjectName(QStringLiteral("editorExportStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignCenter);
    column->addWidget(m_status);
    m_cancel = new QPushButton(localizedAppString("app.cancelar"), this);
    m_cancel->setObjectName(QStringLiteral("editorExportCancel"));
    applyButtonLook(m_cancel, UiButtonLook::bordered);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);
    setProgress(0, QString());
}

QString ExportProgressView::percentText(double progress)
{
    const double clamped = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    return formatLocalized(QStringLiteral("%lld"), {qint64(std::floor(clamped * 100.0 + 1e-9))}) +
           QStringLiteral("%");
}

void ExportProgressView::setProgress(double progress, const QString& statusMessage)
{
    const double clamped = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    m_bar->setValue(int(std::lround(clamped * 1000)));
    m_percent->setText(percentText(progress));
    m_status->setText(statusMessage);
    m_cancel->setVisible(progress < 1.0);
}

void ExportProgressView::cancelFromKeyboard()
{
    if (m_onDismiss)
        m_onDismiss();
}
