#include "diagram/mode/DiagramDrawHeader.h"

#include "diagram/catalog/PlayDiagramHeaderFields.h"
#include "diagram/catalog/PlayLibraryCatalogPickers.h"
#include "diagram/mode/DiagramModeController.h"
#include "diagram/mode/PlayDiagramLibrarySidebar.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

DiagramModeController::PlayTextField textField(PlayLibraryMetadataCatalog::Kind kind)
{
    switch (kind) {
    case PlayLibraryMetadataCatalog::Kind::season:
        return DiagramModeController::PlayTextField::season;
    case PlayLibraryMetadataCatalog::Kind::team:
        return DiagramModeController::PlayTextField::team;
    case PlayLibraryMetadataCatalog::Kind::group:
        break;
    }
    return DiagramModeController::PlayTextField::group;
}

} // namespace

DiagramDrawHeader::DiagramDrawHeader(DiagramModeController& controller, const QUuid& playId,
                                     QWidget* parent)
    : QWidget(parent), m_controller(controller), m_playId(playId)
{
    setObjectName(QStringLiteral("diagramDrawHeader"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    refresh();
}

PlayLibraryMetadataMenuPicker* DiagramDrawHeader::picker(int kindIndex) const
{
    return kindIndex >= 0 && kindIndex < 3 ? m_pickers[kindIndex] : nullptr;
}

QString DiagramDrawHeader::signature() const
{
    const DiagramModeFields& f = m_controller.fields();
    if (!f.videoCollapsed)
        return QStringLiteral("hidden");
    const auto play = m_controller.selectedPlay();
    return QStringList{
        QString::number(static_cast<int>(m_controller.drawDocumentOrEmpty().courtStyle)),
        QString::number(f.showGridView), QString::number(play ? play->links.size() : -1)}
        .join(QChar(0x1F));
}

bool DiagramDrawHeader::updatePickerOptions()
{
    // The options come from the catalogue and the entries: they are merged anew only when either
    // changed, and a shared list of entries compares at once.
    const DiagramModeFields& f = m_controller.fields();
    const PlayLibraryMetadataCatalog& catalog = m_controller.metadataCatalog();
    QList<QStringList> values;
    for (PlayLibraryMetadataCatalog::Kind kind : PlayLibraryMetadataCatalog::allKinds())
        values.append(catalog.values(kind));
    if (m_optionsKnown && f.libraryEntries == m_seenEntries && values == m_seenValues)
        return false;
    m_optionsKnown = true;
    m_seenEntries = f.libraryEntries;
    m_seenValues = values;
    for (PlayLibraryMetadataCatalog::Kind kind : PlayLibraryMetadataCatalog::allKinds())
        m_options[static_cast<int>(kind)] =
            playLibraryOptionsForEntries(catalog, kind, f.libraryEntries);
    return true;
}

void DiagramDrawHeader::refresh()
{
    const bool optionsChanged = updatePickerOptions();
    const QString current = signature();
    if (current != m_builtSignature) {
        m_builtSignature = current;
        rebuild();
        return;
    }
    // The play's values and the offered options change in place: the row stays as it is.
    for (PlayLibraryMetadataCatalog::Kind kind : PlayLibraryMetadataCatalog::allKinds()) {
        const int index = static_cast<int>(kind);
        PlayLibraryMetadataMenuPicker* picker = m_pickers[index];
        if (!picker)
            continue;
        const QString selection = m_controller.readPlayMetadata(m_playId, textField(kind));
        if (selection != m_shownSelections[index]) {
            m_shownSelections[index] = selection;
            picker->setSelection(selection);
        }
        if (optionsChanged)
            picker->setOptions(m_options[index]);
    }
    if (m_zoom)
        m_zoom->refresh();
}

void DiagramDrawHeader::rebuild()
{
    // The old row may hold the control whose action got here: it goes once that action ends.
    if (m_row) {
        layout()->removeWidget(m_row);
        m_row->hide();
        m_row->deleteLater();
        m_row = nullptr;
    }
    std::fill(std::begin(m_pickers), std::end(m_pickers), nullptr);
    m_courtStyle = m_grid = m_projection = m_linkedClips = nullptr;
    m_zoom = nullptr;
    const DiagramModeFields& f = m_controller.fields();
    setVisible(f.videoCollapsed);
    if (!f.videoCollapsed)
        return;

    DiagramModeController* c = &m_controller;
    const QUuid playId = m_playId;
    m_row = new QWidget(this);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(14);
    row->setAlignment(Qt::AlignTop);

    auto* pickers = new PlayDiagramHeaderToolbarSection(m_row);
    const char* createKeys[] = {"diagram.nueva.temporada", "diagram.nuevo.equipo",
                                "diagram.nuevo.grupo"};
    for (PlayLibraryMetadataCatalog::Kind kind : PlayLibraryMetadataCatalog::allKinds()) {
        const int index = static_cast<int>(kind);
        PlayLibraryMetadataMenuPicker::Config config;
        config.label = localizedAppString(PlayLibraryMetadataCatalog::titleKey(kind));
        config.selection = c->readPlayMetadata(playId, textField(kind));
        config.options = m_options[index];
        m_shownSelections[index] = config.selection;
        config.createTitle = localizedAppString(createKeys[index]);
        config.compact = true;
        config.onSelect = [c, playId, kind](const QString& value) {
            c->writePlayMetadata(playId, textField(kind), value);
        };
        config.onCreateNew = [c, playId, kind] { c->requestPlayMetadataCreate(kind, playId); };
        auto* picker = new PlayLibraryCatalogMenuPicker(
            config, PlayDiagramHeaderFieldStyle::classification, pickers);
        picker->setObjectName(QStringLiteral("drawHeaderPicker%1").arg(index));
        m_pickers[index] = picker;
        pickers->addField(picker);
    }
    row->addWidget(pickers, 0, Qt::AlignTop);
    row->addSpacing(16);
    row->addStretch(1);

    auto* divider = new QFrame(m_row);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(38);
    row->addWidget(divider, 0, Qt::AlignTop);

    auto* controls = new PlayDiagramHeaderToolbarSection(m_row);
    const PlaybookDocument document = c->drawDocumentOrEmpty();
    const bool lineArt = document.courtStyle == PlayDiagramCourtStyle::lineArt;
    const auto view = PlayDiagramHeaderFieldStyle::viewControl;
    m_courtStyle = new PlayDiagramHeaderActionField(
        QStringLiteral("diagram.pista"),
        lineArt ? QStringLiteral("diagram.pista.blanca") : QStringLiteral("diagram.pista.parquet"),
        QStringLiteral("sportscourt"), view, lineArt, false, [c] { c->toggleCourtStyle(); },
        controls);
    m_courtStyle->setToolTip(
        localizedAppString("diagram.alterna.entre.parquet.clasico.y.pista.blanca.con"));
    controls->addField(m_courtStyle);

    m_grid = new PlayDiagramHeaderActionField(
        QStringLiteral("diagram.cuadricula"),
        f.showGridView ? QStringLiteral("diagram.activa") : QStringLiteral("diagram.inactiva"),
        QStringLiteral("square.grid.2x2"), view, f.showGridView, false,
        [c] { c->toggleGridView(); }, controls);
    m_grid->setToolTip(
        localizedAppString("diagram.vista.de.cuadricula.varios.cuadros.visibles.a.la"));
    controls->addField(m_grid);

    m_zoom = new PlayDiagramHeaderZoomField(
        {[c] { return c->fields().diagramZoomPercent; },
         [c](double value) { c->setDiagramZoomPercent(value); }},
        [c](double step) { c->adjustDiagramZoom(step); }, controls);
    controls->addField(m_zoom);

    m_projection = new PlayDiagramHeaderActionField(
        QStringLiteral("diagram.proyeccion"), QStringLiteral("diagram.proyectar"),
        QStringLiteral("play.rectangle.on.rectangle"), view, false, false,
        [c] { c->presentDiagramProjection(); }, controls);
    m_projection->setToolTip(localizedAppString("diagram.abre.proyeccion.solo.diagrama.sin.video"));
    controls->addField(m_projection);

    const auto play = c->selectedPlay();
    const qsizetype links = play ? play->links.size() : 0;
    m_linkedClips = new PlayDiagramHeaderActionField(
        QStringLiteral("diagram.clips"), DiagramModeController::linkedClipsLabel(links),
        QStringLiteral("play.rectangle.on.rectangle"), view, links > 0, links < 1,
        [c] { c->showLinkedClips(); }, controls);
    m_linkedClips->setToolTip(
        links > 0 ? localizedAppString("diagram.abre.el.visor.con.los.clips.enlazados")
                  : localizedAppString("diagram.esta.jugada.no.tiene.clips.enlazados"));
    controls->addField(m_linkedClips);
    row->addWidget(controls, 0, Qt::AlignTop);

    static_cast<QVBoxLayout*>(layout())->addWidget(m_row);
}

void DiagramDrawHeader::paintEvent(QPaintEvent*)
{
    if (!m_row)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), uiColor(UiColor::controlBackground, palette()));
    painter.setPen(uiColor(UiColor::separator, palette()));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
