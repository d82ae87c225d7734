#include "editor/EditorScreen.h"

#include "editor/EditorExportSheets.h"
#include "editor/EditorLibrary.h"
#include "editor/EditorPanes.h"
#include "editor/EditorProductionSelector.h"
#include "editor/EditorTimelineView.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/BrandingViews.h"
#include "ui/FileChooser.h"
#include "ui/KeyEventInfo.h"
#include "ui/ModalSheet.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFrame* divider(QWidget* parent, bool vertical = false)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(128,128,128,90);"));
    return line;
}

void fillWithUiColor(QWidget* widget, UiColor color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, uiColor(color, palette));
    widget->setPalette(palette);
}

} // namespace

EditorScreen::EditorScreen(EditorViewInputs inputs, const EditorScreenServices& services,
                           QWidget* parent)
    : QWidget(parent), m_editor(new EditorView(std::move(inputs), services.playerFactory, this)),
      m_persistence(services.persistence)
{
    setObjectName(QStringLiteral("editorScreen"));
    fillWithUiColor(this, UiColor::windowBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(divider(this));
    auto* main = new QHBoxLayout;
    main->setSpacing(0);
    main->addWidget(buildLibraryPane());
    main->addWidget(divider(this, true));
    main->addWidget(buildWorkArea(services), 1);
    column->addLayout(main, 1);
    connect(m_editor, &EditorView::sheetsChanged, this, &EditorScreen::followSheets);
    // The sheets open once the screen is on screen.
    QMetaObject::invokeMethod(this, &EditorScreen::followSheets, Qt::QueuedConnection);
}

EditorScreen::~EditorScreen()
{
    removeKeyMonitor();
    // The panes call the editor as they hide and go; they go first, while it lives.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
}

QWidget* EditorScreen::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("editorHeader"));
    fillWithUiColor(header, UiColor::controlBackground);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(12);
    row->addWidget(new QuillmereBrandMark(40, 28, 10, uiColor(UiColor::primary), header));
    row->addStretch(1);
    auto* title = new ElidedLabel(localizedAppFormat(QStringLiteral("editor.titulo.fmt"),
                                                     {m_editor->currentProject().name}),
                                  Qt::ElideMiddle, header);
    title->setObjectName(QStringLiteral("editorTitle"));
    QFont titleFont = uiFont(UiTextStyle::title3);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    // As wide as the name, cut in the middle when the header is narrow.
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(title, 0);
    row->addStretch(1);
    m_exportButton = new QPushButton(localizedAppString("app.exportar"), header);
    m_exportButton->setObjectName(QStringLiteral("editorExportButton"));
    applyButtonLook(m_exportButton, UiButtonLook::bordered);
    connect(m_exportButton, &QPushButton::clicked, this,
            [this] { m_editor->setShowingExportDialog(true); });
    const auto followExport = [this] { m_exportButton->setEnabled(m_editor->canExport()); };
    connect(m_editor, &EditorView::projectChanged, this, followExport);
    connect(m_editor, &EditorView::sheetsChanged, this, followExport);
    followExport();
    auto* back = new QPushButton(localizedAppString("app.volver"), header);
    back->setObjectName(QStringLiteral("editorBackButton"));
    applyButtonLook(back, UiButtonLook::prominent);
    connect(back, &QPushButton::clicked, this, [this] { m_editor->saveAndGoBack(); });
    row->addWidget(m_exportButton);
    row->addWidget(back);
    return header;
}

QWidget* EditorScreen::buildLibraryPane()
{
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("editorLibrary"));
    pane->setFixedWidth(250);
    fillWithUiColor(pane, UiColor::controlBackground);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(12, 12, 12, 12);
    titleRow->addWidget(makeStyledLabel(localizedAppString("editor.biblioteca.de.clips"),
                                        uiFont(UiTextStyle::headline), uiColor(UiColor::primary),
                                        false, pane));
    titleRow->addStretch(1);
    const auto symbolButton = [pane](const char* symbol, const char* tooltip) {
        auto* button = new QToolButton(pane);
        button->setIcon(uiSymbolIcon(QString::fromLatin1(symbol)));
        button->setIconSize(QSize(12, 12));
        button->setToolTip(localizedAppString(tooltip));
        button->setAccessibleName(button->toolTip());
        return button;
    };
    QToolButton* import = symbolButton("video.badge.plus", "editor.importar.video.externo");
    import->setObjectName(QStringLiteral("editorImportVideoButton"));
    connect(import, &QToolButton::clicked, this, &EditorScreen::importExternalVideo);
    QToolButton* production = symbolButton("folder.fill", "editor.seleccionar.archivo.de.produccion");
    production->setObjectName(QStringLiteral("editorProductionButton"));
    connect(production, &QToolButton::clicked, this,
            [this] { m_editor->setShowingProductionSelector(true); });
    titleRow->addWidget(import);
    titleRow->addWidget(production);
    column->addLayout(titleRow);
    column->addWidget(divider(pane));
    m_library = new EditorLibraryContent(*m_editor, pane);
    column->addWidget(m_library, 1);
    return pane;
}

QWidget* EditorScreen::buildWorkArea(const EditorScreenServices& services)
{
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Where the window is too short for all three, the preview gives way: the timeline and the
    // playback bar keep their heights, and nothing is laid over anything.
    m_preview = new EditorPreviewPane(*m_editor, area);
    m_preview->setMaximumHeight(EditorPreviewPane::preferredHeight);
    column->addWidget(m_preview);
    column->addWidget(divider(area));
    auto* section = new QWidget(area);
    section->setObjectName(QStringLiteral("editorTimelineSection"));
    section->setMinimumHeight(300);
    fillWithUiColor(section, UiColor::controlBackground);
    auto* sectionColumn = new QVBoxLayout(section);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(0);
    m_timeline = new EditorTimelineView(*m_editor, section);
    sectionColumn->addWidget(m_timeline, 1);
    sectionColumn->addWidget(new EditorZoomBar(*m_editor, section));
    column->addWidget(section, 1);
    column->addWidget(divider(area));
    QWidget* preferences =
        services.makePreferencesButton ? services.makePreferencesButton(area) : nullptr;
    auto* bar = new EditorPlaybackBar(*m_editor, preferences, area);
    bar->setFixedHeight(80);
    column->addWidget(bar);
    return area;
}

// --- Outside videos ------------------------------------------------------------------------

void EditorScreen::importExternalVideo()
{
    if (!m_openPanel) {
        m_openPanel = [](QWidget* parent, std::function<void(std::optional<QString>)> done) {
            auto* panel = new QFileDialog(parent->window());
            panel->setNameFilters(PanelFilters::movies());
            panel->setAttribute(Qt::WA_DeleteOnClose);
            panel->setFileMode(QFileDialog::ExistingFile);
            panel->setWindowTitle(localizedAppString(
                QStringLiteral("editor.selecciona.un.archivo.de.video.para.importar")));
            panel->setWindowModality(Qt::ApplicationModal);
            QObject::connect(panel, &QFileDialog::fileSelected, panel,
                             [done](const QString& path) { done(path); });
            panel->show();
        };
    }
    QPointer<EditorScreen> self(this);
    m_openPanel(this, [self](std::optional<QString> path) {
        if (self && path && !path->isEmpty())
            self->m_editor->importOutsideVideo(*path);
    });
}

// --- Sheets --------------------------------------------------------------------------------

ModalSheet* EditorScreen::productionSheet() const
{
    return m_productionSheet;
}

ModalSheet* EditorScreen::exportSheet() const
{
    return m_exportSheet;
}

ModalSheet* EditorScreen::progressSheet() const
{
    return m_progressSheet;
}

void EditorScreen::followSheets()
{
    if (!isVisible())
        return;
    if (m_editor->showingProductionSelector() && !m_productionSheet) {
        if (m_persistence) {
            auto* sheet = new EditorProductionSelectorModal(
                *m_persistence,
                [this](const ProductionSnapshot& snapshot) {
                    m_editor->loadProductionFile(snapshot);
                    m_editor->setShowingProductionSelector(false);
                },
                [this] { m_editor->setShowingProductionSelector(false); }, this);
            connect(sheet, &ModalSheet::finished, sheet, &QObject::deleteLater);
            sheet->present();
            m_productionSheet = sheet;
        } else {
            // Without a store there is no production file to offer.
            m_editor->setShowingProductionSelector(false);
        }
    }
    if (m_editor->showingExportDialog() && !m_exportSheet) {
        auto* sheet = new ExportDialogView(
            m_editor->currentProject().name,
            [this](const QString& path) { m_editor->startExport(path); },
            [this] { m_editor->setShowingExportDialog(false); }, this, m_editor->exportFolder());
        if (m_savePanel)
            sheet->setSavePanel(m_savePanel);
        connect(sheet, &ModalSheet::finished, sheet, &QObject::deleteLater);
        sheet->present();
        m_exportSheet = sheet;
    } else if (!m_editor->showingExportDialog() && m_exportSheet) {
        m_exportSheet->dismiss();
    }
    if (m_editor->exportInProgress() && !m_progressSheet) {
        auto* sheet = new ExportProgressView([this] { m_editor->cancelExport(); },
                                             [this] { m_editor->requestExportDismissal(); }, this);
        connect(sheet, &ModalSheet::finished, sheet, &QObject::deleteLater);
        const auto follow = [this, sheet] {
            sheet->setProgress(m_editor->exportProgress(), m_editor->exportStatusMessage());
        };
        connect(m_editor, &EditorView::exportChanged, sheet, follow);
        follow();
        sheet->present();
        m_progressSheet = sheet;
    } else if (!m_editor->exportInProgress() && m_progressSheet) {
        m_progressSheet->dismiss();
    }
}

// --- Keys ----------------------------------------------------------------------------------

void EditorScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    installKeyMonitor();
    followSheets();
}

void EditorScreen::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        removeKeyMonitor();
}

void EditorScreen::installKeyMonitor()
{
    if (m_keyMonitorInstalled)
        return;
    qApp->installEventFilter(this);
    m_keyMonitorInstalled = true;
}

void EditorScreen::removeKeyMonitor()
{
    if (!m_keyMonitorInstalled)
        return;
    qApp->removeEventFilter(this);
    m_keyMonitorInstalled = false;
}

bool EditorScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Only keys of this screen's window, and none while a sheet or a menu of it is open: the
    // keys typed there are theirs.
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != window() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return false;
    const KeyEventInfo info = keyEventInfo(*static_cast<QKeyEvent*>(event));
    return m_editor->handleEditorKeyDown(info, isTextInputFocused());
}
