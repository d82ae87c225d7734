#include "diagram/context/PlayDiagramContextEditorView.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "diagram/catalog/PlayDiagramRowWidgetList.h"
#include "diagram/workspace/PlayDiagramWorkspaceView.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/ModalSheet.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>

#include <algorithm>

namespace {

using Kind = PlayLibraryMetadataCatalog::Kind;
using Phase = PlayDiagramContextEditorController::Phase;

QString shownText(const QString& text)
{
    return isLocalizationKey(text) ? localizedAppString(text) : text;
}

QString allLabelKey(Kind kind)
{
    switch (kind) {
    case Kind::season:
        return QStringLiteral("production.filtro.todas.las.temporadas");
    case Kind::team:
        return QStringLiteral("production.filtro.todos.los.equipos");
    case Kind::group:
        return QStringLiteral("production.filtro.todos.los.grupos");
    }
    return QString();
}

QString linkCountText(qsizetype count)
{
    if (count == 0)
        return localizedAppString(QStringLiteral("diagram.sin.enlaces"));
    return localizedAppFormat(QStringLiteral("diagram.n.enlaces.fmt"), {qint64(count)});
}

} // namespace

PlayDiagramContextEditorView::PlayDiagramContextEditorView(
    const PlayDiagramEditorContext& context, PlayDiagramContextEditorServices services,
    QWidget* parent)
    : QWidget(parent),
      m_controller(new PlayDiagramContextEditorController(context, std::move(services), this))
{
    setObjectName(QStringLiteral("playDiagramContextEditor"));
    setAutoFillBackground(true);
    // As a sheet the editor sets its own least size. In the marking workspace's window that size
    // is the window's frame, title bar included, so the content must stay free to be smaller.
    if (!m_controller->services().markingSession) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        setMinimumSize(minimumEditorSize(screen ? std::optional<QSizeF>(screen->availableSize())
                                                : std::nullopt));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_phases = new QStackedWidget(this);
    m_phases->setObjectName(QStringLiteral("contextEditorPhases"));
    layout->addWidget(m_phases);
    buildLoadingPage();
    buildBrokenLinkPage();
    buildPickerPage();
    m_editorPage = new QWidget(m_phases);
    m_editorPage->setObjectName(QStringLiteral("contextEditorPage"));
    m_phases->addWidget(m_editorPage);

    PlayDiagramContextEditorController* c = m_controller;
    connect(c, &PlayDiagramContextEditorController::phaseChanged, this, [this] { showPhase(); });
    connect(c, &PlayDiagramContextEditorController::libraryDocumentChanged, this, [this] {
        if (m_controller->phase() == Phase::pickPlay)
            refreshPlayList();
    });
    connect(c, &PlayDiagramContextEditorController::filtersChanged, this,
            [this] { refreshPlayList(); });
    connect(c, &PlayDiagramContextEditorController::playChanged, this,
            [this] { refreshEditorFromPlay(); });
    connect(c, &PlayDiagramContextEditorController::showingNewPlaySheetChanged, this,
            [this] { presentNewPlaySheet(m_controller->showingNewPlaySheet()); });
    connect(c, &PlayDiagramContextEditorController::showingCopyStartSheetChanged, this,
            [this] { presentCopyStartSheet(m_controller->showingCopyStartSheet()); });
    connect(c, &PlayDiagramContextEditorController::videoCollapsedChanged, this, [this] {
        if (m_workspace)
            m_workspace->refresh();
    });
}

PlayDiagramContextEditorView::~PlayDiagramContextEditorView()
{
    // Sheets left open go with the editor, answering nothing.
    for (ModalSheet* sheet : {m_newPlaySheet.data(), m_copyStartSheet.data()}) {
        if (sheet)
            sheet->deleteLater();
    }
}

QSize PlayDiagramContextEditorView::minimumEditorSize(const std::optional<QSizeF>& available)
{
    if (!available)
        return QSize(1400, 900);
    return QSize(int(std::max(available->width() * 0.92, 1180.0)),
                 int(std::max(available->height() * 0.88, 720.0)));
}

void PlayDiagramContextEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !m_controller->isDismissed()) {
        const Phase before = m_controller->phase();
        m_controller->loadContext();
        // A new phase has shown itself; the same one is shown again with what was loaded.
        if (m_controller->phase() == before)
            showPhase();
    }
}

QComboBox* PlayDiagramContextEditorView::filterPicker(int kind) const
{
    return kind >= 0 && kind < 3 ? m_filterPickers[kind] : nullptr;
}

int PlayDiagramContextEditorView::horizontalInset() const
{
    return m_controller->inMarkingWorkspace() ? 22 : 32;
}

QPushButton* PlayDiagramContextEditorView::makeButton(const QString& text,
                                                      const QString& objectName, bool prominent,
                                                      QWidget* parent) const
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    applyButtonLook(button, prominent ? UiButtonLook::prominent : UiButtonLook::bordered);
    return button;
}

QWidget* PlayDiagramContextEditorView::makeHeadingBar(const QString& title,
                                                      const QString& subtitle, QWidget* trailing,
                                                      QWidget* parent) const
{
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("contextEditorHeading"));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
    bar->setPalette(palette);
    bar->setFrameShape(QFrame::NoFrame);
    auto* row = new QHBoxLayout(bar);
    const bool marking = m_controller->inMarkingWorkspace();
    row->setContentsMargins(marking ? 22 : 24, marking ? 12 : 18, marking ? 22 : 24,
                            marking ? 12 : 18);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    QFont titleFont = uiFont(UiTextStyle::title2);
    titleFont.setBold(true);
    auto* titleLabel = makeStyledLabel(shownText(title), titleFont,
                                       uiColor(UiColor::primary), false, bar);
    titleLabel->setObjectName(QStringLiteral("headingTitle"));
    auto* subtitleLabel = makeStyledLabel(shownText(subtitle), uiFont(UiTextStyle::subheadline),
                                          uiColor(UiColor::secondary), false, bar);
    subtitleLabel->setObjectName(QStringLiteral("headingSubtitle"));
    titles->addWidget(titleLabel);
    titles->addWidget(subtitleLabel);
    row->addLayout(titles);
    row->addStretch(1);
    if (trailing)
        row->addWidget(trailing);
    auto* wrapper = new QWidget(parent);
    auto* column = new QVBoxLayout(wrapper);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    auto* divider = new QFrame(wrapper);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    return wrapper;
}

// --- Loading and broken link ---------------------------------------------------------------------

void PlayDiagramContextEditorView::buildLoadingPage()
{
    m_loadingPage = new QWidget(m_phases);
    m_loadingPage->setObjectName(QStringLiteral("contextLoadingPage"));
    auto* layout = new QVBoxLayout(m_loadingPage);
    layout->addStretch(1);
    auto* progress = new QProgressBar(m_loadingPage);
    progress->setRange(0, 0);
    progress->setMaximumWidth(240);
    layout->addWidget(progress, 0, Qt::AlignHCenter);
    auto* label = new QLabel(localizedText(QStringLiteral("Cargando diagrama…")), m_loadingPage);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    m_phases->addWidget(m_loadingPage);
}

void PlayDiagramContextEditorView::buildBrokenLinkPage()
{
    m_brokenLinkPage = new QWidget(m_phases);
    m_brokenLinkPage->setObjectName(QStringLiteral("contextBrokenLinkPage"));
    auto* layout = new QVBoxLayout(m_brokenLinkPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* cancel = makeButton(localizedAppString(QStringLiteral("app.cancelar")),
                              QStringLiteral("brokenLinkCancel"), false, m_brokenLinkPage);
    connect(cancel, &QPushButton::clicked, m_controller,
            &PlayDiagramContextEditorController::dismissEditor);
    layout->addWidget(makeHeadingBar(QStringLiteral("diagram.enlace.roto"),
                                     QStringLiteral("diagram.la.jugada.enlazada.ya.no.existe.en.biblioteca"),
                                     cancel, m_brokenLinkPage));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(horizontalInset(), 16, horizontalInset(), 16);
    const QColor textColor = m_controller->inMarkingWorkspace()
                                 ? uiColorWithOpacity(Qt::white, 0.72)
                                 : uiColor(UiColor::secondary);
    body->addWidget(makeStyledLabel(
        localizedAppString(QStringLiteral("diagram.puedes.re.enlazar.este.clip.con.otra.jugada.de.b")),
        uiFont(UiTextStyle::body), textColor, true, m_brokenLinkPage));
    body->addSpacing(16);
    auto* relink = makeButton(localizedAppString(QStringLiteral("diagram.re.enlazar")),
                              QStringLiteral("relinkButton"), true, m_brokenLinkPage);
    connect(relink, &QPushButton::clicked, m_controller, &PlayDiagramContextEditorController::relink);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(relink);
    row->addStretch(1);
    body->addLayout(row);
    layout->addLayout(body);
    layout->addStretch(1);
    m_phases->addWidget(m_brokenLinkPage);
}

// --- Play picker ---------------------------------------------------------------------------------

void PlayDiagramContextEditorView::buildPickerPage()
{
    m_pickerPage = new QWidget(m_phases);
    m_pickerPage->setObjectName(QStringLiteral("contextPickerPage"));
    auto* layout = new QVBoxLayout(m_pickerPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pickerHeadingSlot = new QVBoxLayout;
    layout->addLayout(m_pickerHeadingSlot);
    refreshPickerHeading();

    const int inset = horizontalInset();
    auto* body = new QVBoxLayout;
    body->setContentsMargins(inset, 16, inset, 0);
    body->setSpacing(0);
    auto* newPlay = makeButton(
        localizedAppString(m_controller->inMarkingWorkspace()
                               ? QStringLiteral("diagram.nuevo.sistema")
                               : QStringLiteral("diagram.nueva.jugada")),
        QStringLiteral("newPlayButton"), true, m_pickerPage);
    connect(newPlay, &QPushButton::clicked, this, [this] { m_controller->showNewPlaySheet(true); });
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(12);
    buttonRow->addWidget(newPlay);
    buttonRow->addStretch(1);
    body->addLayout(buttonRow);
    body->addSpacing(12);
    body->addWidget(makeStyledLabel(
        localizedAppString(QStringLiteral("diagram.varios.clips.pueden.compartir.la.misma.jugada.en")),
        uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true, m_pickerPage));
    body->addSpacing(12);

    m_filterRow = new QWidget(m_pickerPage);
    auto* filters = new QHBoxLayout(m_filterRow);
    filters->setContentsMargins(0, 0, 0, 8);
    filters->setSpacing(8);
    const QList<Kind> kinds = PlayLibraryMetadataCatalog::allKinds();
    for (int i = 0; i < 3 && i < kinds.size(); ++i) {
        const Kind kind = kinds[i];
        auto* picker = new QComboBox(m_filterRow);
        picker->setObjectName(PlayLibraryMetadataCatalog::rawValue(kind) +
                              QStringLiteral("FilterPicker"));
        picker->setAccessibleName(localizedAppString(PlayLibraryMetadataCatalog::titleKey(kind)));
        connect(picker, &QComboBox::activated, this, [this, picker, kind](int index) {
            const QString value = picker->itemData(index).toString();
            if (kind == Kind::season)
                m_controller->setSeasonFilter(value);
            else if (kind == Kind::team)
                m_controller->setTeamFilter(value);
            else
                m_controller->setGroupFilter(value);
        });
        m_filterPickers[i] = picker;
        filters->addWidget(picker, 1);
    }
    m_nameFilter = new QLineEdit(m_filterRow);
    m_nameFilter->setObjectName(QStringLiteral("playNameFilter"));
    m_nameFilter->setClearButtonEnabled(true);
    m_nameFilter->setPlaceholderText(
        localizedAppString(QStringLiteral("production.filtro.buscar.jugada")));
    m_nameFilter->setAccessibleName(m_nameFilter->placeholderText());
    connect(m_nameFilter, &QLineEdit::textEdited, m_controller,
            &PlayDiagramContextEditorController::setNameFilter);
    filters->addWidget(m_nameFilter, 2);
    body->addWidget(m_filterRow);
    m_countLabel = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                   uiColor(UiColor::secondary), false, m_pickerPage);
    m_countLabel->setObjectName(QStringLiteral("playCountLabel"));
    body->addWidget(m_countLabel);
    body->addSpacing(8);
    m_pickerMessage = makeStyledLabel(QString(), uiFont(UiTextStyle::body),
                                      uiColor(UiColor::secondary), true, m_pickerPage);
    m_pickerMessage->setObjectName(QStringLiteral("pickerMessage"));
    body->addWidget(m_pickerMessage);
    layout->addLayout(body);
    m_playList = new PlayDiagramRowWidgetList(m_pickerPage);
    m_playList->setObjectName(QStringLiteral("contextPlayList"));
    m_playList->setAccessibleName(localizedAppString(QStringLiteral("diagram.biblioteca")));
    m_playList->setSelectionMode(QAbstractItemView::NoSelection);
    m_playList->setFrameShape(QFrame::NoFrame);
    m_playList->setUniformItemSizes(true);
    m_playList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_playList->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { makeRowsInView(); });
    m_playList->viewport()->installEventFilter(this);
    layout->addWidget(m_playList, 1);
    m_phases->addWidget(m_pickerPage);
}

void PlayDiagramContextEditorView::refreshPickerHeading()
{
    delete m_pickerHeading;
    auto* cancel = makeButton(localizedAppString(QStringLiteral("app.cancelar")),
                              QStringLiteral("pickerCancel"), false, m_pickerPage);
    connect(cancel, &QPushButton::clicked, m_controller,
            &PlayDiagramContextEditorController::dismissEditor);
    m_pickerHeading = makeHeadingBar(QStringLiteral("diagram.biblioteca"),
                                     m_controller->linkPrompt(), cancel, m_pickerPage);
    m_pickerHeadingSlot->addWidget(m_pickerHeading);
}

void PlayDiagramContextEditorView::refreshFilterOptions()
{
    const QList<Play> plays = m_controller->libraryPlays();
    PlayLibraryMetadataCatalog* catalog = m_controller->services().metadataCatalog;
    const QList<Kind> kinds = PlayLibraryMetadataCatalog::allKinds();
    for (int i = 0; i < 3 && i < kinds.size(); ++i) {
        const Kind kind = kinds[i];
        QComboBox* box = m_filterPickers[i];
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItem(localizedAppString(allLabelKey(kind)), ButtonPanelPickerSessionMemory::filterAll);
        QStringList options;
        if (catalog) {
            options = catalog->optionsForPlays(kind, plays);
        } else {
            for (const Play& play : plays)
                options.append(PlayLibraryMetadataCatalog::fieldOf(play, kind));
            options = PlayLibraryMetadataCatalog::normalizedValues(options);
        }
        for (const QString& option : options)
            box->addItem(option, option);
        const QString current = kind == Kind::season ? m_controller->seasonFilter()
                                : kind == Kind::team ? m_controller->teamFilter()
                                                     : m_controller->groupFilter();
        int index = box->findData(current);
        if (index < 0) {
            box->addItem(current, current);
            index = box->count() - 1;
        }
        box->setCurrentIndex(index);
    }
}

void PlayDiagramContextEditorView::refreshPlayList()
{
    const bool hasLibrary = m_controller->libraryDocument().has_value();
    const QList<Play> all = m_controller->libraryPlays();
    const QList<Play> shown = m_controller->filteredPlays();
    m_filterRow->setVisible(hasLibrary && !all.isEmpty());
    m_countLabel->setVisible(hasLibrary && !all.isEmpty());
    if (hasLibrary && !all.isEmpty()) {
        refreshFilterOptions();
        m_countLabel->setText(
            localizedAppFormat(QStringLiteral("%lld jugada(s)"), {qint64(shown.size())}));
    }
    m_playList->clear();
    QString message;
    if (hasLibrary && all.isEmpty())
        message = localizedText(m_controller->inMarkingWorkspace()
                                    ? QStringLiteral("Biblioteca sin sistemas. Crea uno nuevo.")
                                    : QStringLiteral("La biblioteca está vacía. Crea una jugada nueva."));
    else if (hasLibrary && shown.isEmpty())
        message = localizedAppString(QStringLiteral("diagram.ninguna.jugada.coincide.con.los.filtros"));
    m_pickerMessage->setText(message);
    m_pickerMessage->setVisible(!message.isEmpty());
    m_playList->setVisible(hasLibrary && !shown.isEmpty());
    m_listedPlays = shown;
    if (shown.isEmpty())
        return;
    // A row's widgets are made when it comes into view: a library of hundreds of plays opens at
    // once. Every row is as high as the first.
    QWidget* first = makePlayRow(shown.first());
    const QSize rowSize = first->sizeHint();
    m_rowHeight = std::max(1, rowSize.height());
    for (const Play& play : shown) {
        auto* item = new QListWidgetItem(m_playList);
        item->setData(Qt::UserRole, play.id);
        item->setSizeHint(rowSize);
    }
    m_playList->setItemWidget(m_playList->item(0), first);
    makeRowsInView();
}

void PlayDiagramContextEditorView::makeRowsInView()
{
    const int count = m_playList->count();
    if (count == 0 || m_rowHeight <= 0 || count != m_listedPlays.size())
        return;
    const int top = m_playList->verticalScrollBar()->value();
    const int first = std::clamp(top / m_rowHeight, 0, count - 1);
    const int last =
        std::min(count - 1, (top + m_playList->viewport()->height()) / m_rowHeight + 1);
    for (int row = first; row <= last; ++row) {
        QListWidgetItem* item = m_playList->item(row);
        if (!m_playList->itemWidget(item))
            m_playList->setItemWidget(item, makePlayRow(m_listedPlays.at(row)));
    }
}

bool PlayDiagramContextEditorView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_playList && watched == m_playList->viewport() && event->type() == QEvent::Resize)
        makeRowsInView();
    return QWidget::eventFilter(watched, event);
}

QWidget* PlayDiagramContextEditorView::makePlayRow(const Play& play)
{
    auto* row = new QWidget(m_playList);
    row->setObjectName(QStringLiteral("playRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(horizontalInset(), 6, horizontalInset(), 6);
    layout->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* name = makeStyledLabel(play.name, uiFont(UiTextStyle::headline),
                                 uiColor(UiColor::primary), false, row);
    name->setObjectName(QStringLiteral("playRowName"));
    QStringList details{
        localizedAppFormat(QStringLiteral("%lld pasos"), {qint64(play.steps.size())}),
        linkCountText(play.links.size())};
    if (!play.team.isEmpty())
        details.append(play.team);
    if (!play.season.isEmpty())
        details.append(play.season);
    auto* detail = makeStyledLabel(details.join(QStringLiteral(" · ")), uiFont(UiTextStyle::caption),
                                   uiColor(UiColor::secondary), false, row);
    detail->setObjectName(QStringLiteral("playRowDetails"));
    titles->addWidget(name);
    titles->addWidget(detail);
    layout->addLayout(titles);
    layout->addStretch(1);
    auto* link = makeButton(m_controller->linkButtonTitle(), QStringLiteral("linkPlayButton"),
                            false, row);
    auto* edit = makeButton(localizedAppString(QStringLiteral("diagram.editar")),
                            QStringLiteral("editPlayButton"), false, row);
    // The row's own copy: the list is rebuilt when the library changes.
    connect(link, &QPushButton::clicked, m_controller, [c = m_controller, play] { c->linkAndSave(play); });
    connect(edit, &QPushButton::clicked, m_controller, [c = m_controller, play] { c->editPickedPlay(play); });
    layout->addWidget(link);
    layout->addWidget(edit);
    return row;
}

void PlayDiagramContextEditorView::showPhase()
{
    switch (m_controller->phase()) {
    case Phase::loading:
        m_phases->setCurrentWidget(m_loadingPage);
        break;
    case Phase::brokenLink:
        m_phases->setCurrentWidget(m_brokenLinkPage);
        break;
    case Phase::pickPlay:
        refreshPlayList();
        m_phases->setCurrentWidget(m_pickerPage);
        break;
    case Phase::editor:
        rebuildEditorPage();
        m_phases->setCurrentWidget(m_editorPage);
        break;
    }
}
