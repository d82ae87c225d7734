#include "app/HomeAllItemsSheets.h"

#include "app/HomeCards.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/PersistenceManager.h"
#include "ui/ModalSheetFrame.h"
#include "ui/ModalStates.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString totalText(qsizetype count)
{
    return localizedAppFormat(QStringLiteral("app.en.total"), {qint64(count)});
}

ModalFooter* makeCloseFooter(std::function<void()> onClose, QWidget* parent)
{
    ModalFooterConfig config;
    config.cancelTitle = QStringLiteral("app.cerrar");
    config.onCancel = std::move(onClose);
    config.cancelOnlyTrailing = true;
    return new ModalFooter(config, parent);
}

// A scrolling column at most 480 high whose rows are followed by dividers.
QScrollArea* makeRowScroller(const QList<QWidget*>& rows, QWidget* parent)
{
    auto* scroller = new QScrollArea(parent);
    scroller->setObjectName(QStringLiteral("homeSheetRows"));
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(scroller);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 12, 0);
    layout->setSpacing(10);
    for (QWidget* row : rows) {
        row->setParent(column);
        layout->addWidget(row);
        auto* divider = new QFrame(column);
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        divider->setStyleSheet(
            QStringLiteral("color: %1").arg(uiColor(UiColor::separator).name(QColor::HexArgb)));
        layout->addWidget(divider);
    }
    layout->addStretch(1);
    scroller->setWidget(column);
    const int wanted = column->sizeHint().height();
    scroller->setFixedHeight(std::min(480, std::max(40, wanted)));
    return scroller;
}

} // namespace

// --- Productions
// ----------------------------------------------------------------------------------

HomeAllProductionsSheet::HomeAllProductionsSheet(PersistenceManager& store,
                                                 HomeProductionActions actions,
                                                 std::function<void()> onClose, QWidget* parent)
    : ModalSheet(parent), m_store(store), m_actions(std::move(actions)),
      m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("homeAllProductionsSheet"));
    setWindowTitle(localizedAppString(QStringLiteral("app.todas.las.producciones")));
    rebuild();
}

void HomeAllProductionsSheet::showEvent(QShowEvent* event)
{
    ModalSheet::showEvent(event);
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    QTimer::singleShot(0, this, [this] { load(); });
}

void HomeAllProductionsSheet::load()
{
    m_items = HomeProductionItem::from(
        m_store.recentProductionSummaries(RecentProductionsView::kSummaryLimit));
    m_isLoading = false;
    rebuild();
}

void HomeAllProductionsSheet::cancelFromKeyboard()
{
    if (m_onClose)
        m_onClose();
    dismiss();
}

void HomeAllProductionsSheet::rebuild()
{
    if (QWidget* old = sheetLayout()) {
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_rows.clear();
    auto* body = new ModalSheetLayout(560, 420, this);
    m_header = new ModalHeader(QStringLiteral("app.todas.las.producciones"),
                               m_isLoading ? localizedAppString(QStringLiteral("app.cargando"))
                                           : totalText(m_items.size()),
                               body);
    body->addContent(m_header);
    if (m_isLoading) {
        body->addContent(new ModalLoadingState(
            QStringLiteral("app.cargando.producciones"),
            QStringLiteral("app.preparando.la.lista.de.archivos"), 512, 160, body));
    } else if (m_items.isEmpty()) {
        auto* empty = makeStyledLabel(
            localizedAppString(QStringLiteral("app.no.hay.producciones.guardadas.todavia")),
            uiFont(UiTextStyle::body), uiColor(UiColor::secondary), true, body);
        empty->setObjectName(QStringLiteral("homeSheetEmpty"));
        body->addContent(empty, 1);
    } else {
        QList<QWidget*> rows;
        for (const HomeProductionItem& production : m_items) {
            HomeItemCard::Item item{production.name, production.createdAt,
                                    production.isChalkvaneImport, true, true};
            auto* row = new HomeItemCard(
                item, HomeItemCard::Look::row,
                [this, url = production.url] {
                    if (m_actions.onOpenProductionFile)
                        m_actions.onOpenProductionFile(url);
                },
                [this, name = production.name, mediaId = production.mediaId] {
                    if (m_actions.onEditProduction)
                        m_actions.onEditProduction(name, mediaId);
                },
                [this, production] {
                    if (m_actions.onDeleteProduction)
                        m_actions.onDeleteProduction(production.url, production.mediaId,
                                                     production.name);
                },
                body);
            m_rows.append(row);
            rows.append(row);
        }
        body->addContent(makeRowScroller(rows, body), 1);
    }
    body->addContent(makeCloseFooter([this] { cancelFromKeyboard(); }, body));
    setSheetLayout(body);
}

// --- Analyses ------------------------------------------------------------------------------------

HomeAllAnalysesSheet::HomeAllAnalysesSheet(Inputs inputs, QWidget* parent)
    : ModalSheet(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("homeAllAnalysesSheet"));
    setWindowTitle(localizedAppString(QStringLiteral("app.todos.los.analisis")));
    auto* body = new ModalSheetLayout(560, 420, this);
    m_header = new ModalHeader(QStringLiteral("app.todos.los.analisis"),
                               totalText(m_inputs.mediaItems.size()), body);
    body->addContent(m_header);
    QList<QWidget*> rows;
    for (const Media& media : m_inputs.mediaItems) {
        const QUuid id = media.id;
        HomeItemCard::Item item{
            media.videoFilename, media.createdAt, m_inputs.chalkvaneImportMediaIds.contains(id),
            m_inputs.canResumeAnalysis && m_inputs.canResumeAnalysis(id), false};
        const auto run = [](const std::function<void(const QUuid&)>& action, const QUuid& id) {
            return [action, id] {
                if (action)
                    action(id);
            };
        };
        auto* row = new HomeItemCard(
            item, HomeItemCard::Look::row, run(m_inputs.onOpenAnalysis, id),
            run(m_inputs.onEditAnalysis, id), run(m_inputs.onDeleteAnalysis, id), body);
        m_rows.append(row);
        rows.append(row);
    }
    body->addContent(makeRowScroller(rows, body), 1);
    body->addContent(makeCloseFooter([this] { cancelFromKeyboard(); }, body));
    setSheetLayout(body);
}

void HomeAllAnalysesSheet::cancelFromKeyboard()
{
    if (m_inputs.onClose)
        m_inputs.onClose();
    dismiss();
}
