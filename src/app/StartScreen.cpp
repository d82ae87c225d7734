#include "app/StartScreen.h"

#include "app/HomeAllItemsSheets.h"
#include "app/HomeCards.h"
#include "app/HomeHeader.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QLabel* makeHeading(const QString& key, QWidget* parent)
{
    return makeStyledLabel(localizedAppString(key), uiFont(UiTextStyle::headline),
                           uiColor(UiColor::primary), false, parent);
}

QPushButton* makeShowAllButton(QWidget* parent)
{
    auto* button = new QPushButton(localizedAppString(QStringLiteral("app.ver.todas")), parent);
    button->setFlat(true);
    button->setFont(uiFont(UiTextStyle::subheadline));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

StartScreen::StartScreen(PersistenceManager& store, NotificationCenter& notifications,
                         const StartScreenInputs& inputs, QWidget* parent)
    : QWidget(parent), m_store(store), m_inputs(inputs)
{
    setObjectName(QStringLiteral("startScreen"));
    // A window shorter than the home scrolls it: squeezed below their needs, the cards' texts
    // would be cut and run into each other.
    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(QStringLiteral("startScreenScroller"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidgetResizable(true);
    auto* content = new QWidget(m_scroller);
    content->setObjectName(QStringLiteral("startScreenContent"));
    m_layout = new QVBoxLayout(content);
    m_scroller->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroller);
    m_layout->setContentsMargins(32, 32, 32, 32);
    m_layout->setSpacing(24);
    // The room above the header gives way before the home has to scroll (a 1366 x 768 laptop).
    m_layout->addItem(new QSpacerItem(0, 36, QSizePolicy::Minimum, QSizePolicy::Maximum));
    m_header = new HomeHeader(
        [this] {
            if (m_inputs.onOpenPreferences)
                m_inputs.onOpenPreferences();
        },
        this);
    m_layout->addWidget(m_header);

    StatsGrid::Actions actions;
    actions.onNewAnalysis = [this] {
        if (m_inputs.onNewAnalysis)
            m_inputs.onNewAnalysis();
    };
    actions.onOpenProduction = [this] {
        if (m_inputs.onOpenProduction)
            m_inputs.onOpenProduction();
    };
    actions.onOpenButtonLayout = [this] {
        if (m_inputs.onOpenButtonLayout)
            m_inputs.onOpenButtonLayout();
    };
    actions.onOpenDiagramMode = [this] {
        if (m_inputs.onOpenDiagramMode)
            m_inputs.onOpenDiagramMode();
    };
    actions.onOpenEditor = [this] {
        if (m_inputs.onOpenEditor)
            m_inputs.onOpenEditor();
    };
    m_stats = new StatsGrid(actions, this);
    m_layout->addWidget(m_stats);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(24);
    auto* left = new QWidget(this);
    m_analysesColumn = new QVBoxLayout(left);
    m_analysesColumn->setContentsMargins(0, 0, 0, 0);
    m_analysesColumn->setSpacing(12);
    auto* right = new QWidget(this);
    auto* productionsColumn = new QVBoxLayout(right);
    productionsColumn->setContentsMargins(0, 0, 0, 0);
    productionsColumn->setSpacing(12);
    productionsColumn->addWidget(makeHeading(QStringLiteral("app.producciones.recientes"), right));
    m_recent = new RecentProductionsView(
        store, notifications, productionActions(), 3, [this] { setShowingAllProductions(true); },
        right);
    m_recent->setReloadToken(m_inputs.productionsReloadToken);
    productionsColumn->addWidget(m_recent);
    productionsColumn->addStretch(1);
    columns->addWidget(left, 1, Qt::AlignTop);
    columns->addWidget(right, 1, Qt::AlignTop);
    m_layout->addSpacing(8);
    m_layout->addLayout(columns);
    m_layout->addStretch(1);

    rebuildActiveCard();
    rebuildAnalyses();
    m_stats->setCounts(m_inputs.analysisCount, m_inputs.buttonLayoutCount, m_inputs.productionCount,
                       m_inputs.playbookCount);
}

HomeProductionActions StartScreen::productionActions()
{
    HomeProductionActions actions;
    actions.onOpenProductionFile = [this](const QString& path) {
        if (m_inputs.onOpenProductionFile)
            m_inputs.onOpenProductionFile(path);
    };
    actions.onEditProduction = [this](const QString& name, const std::optional<QUuid>& mediaId) {
        if (m_inputs.onEditProduction)
            m_inputs.onEditProduction(name, mediaId);
    };
    actions.onDeleteProduction = [this](const QString& path, const std::optional<QUuid>& mediaId,
                                        const QString& name) {
        if (m_inputs.onDeleteProduction)
            m_inputs.onDeleteProduction(path, mediaId, name);
    };
    return actions;
}

void StartScreen::setInputs(const StartScreenInputs& inputs)
{
    const bool currentChanged =
        inputs.currentMedia.has_value() != m_inputs.currentMedia.has_value() ||
        (inputs.currentMedia &&
         (inputs.currentMedia->id != m_inputs.currentMedia->id ||
          inputs.currentMedia->videoFilename != m_inputs.currentMedia->videoFilename));
    m_inputs = inputs;
    if (currentChanged)
        rebuildActiveCard();
    rebuildAnalyses();
    m_stats->setCounts(m_inputs.analysisCount, m_inputs.buttonLayoutCount, m_inputs.productionCount,
                       m_inputs.playbookCount);
    m_recent->setReloadToken(m_inputs.productionsReloadToken);
}

void StartScreen::rebuildActiveCard()
{
    if (m_activeCard) {
        m_activeCard->hide();
        m_activeCard->deleteLater();
    }
    m_activeCard = nullptr;
    if (!m_inputs.currentMedia)
        return;
    m_activeCard = new ActiveAnalysisCard(
        m_inputs.currentMedia->videoFilename,
        [this] {
            if (m_inputs.onResumeAnalysis)
                m_inputs.onResumeAnalysis();
        },
        this);
    // Between the header and the statistics.
    m_layout->insertWidget(m_layout->indexOf(m_header) + 1, m_activeCard);
    showAddedWidgetsNow(m_layout);
}

QList<HomeItemCard*> StartScreen::analysisCards() const
{
    QList<HomeItemCard*> cards;
    for (const auto& card : m_analysisCards)
        if (card)
            cards.append(card);
    return cards;
}

void StartScreen::rebuildAnalyses()
{
    // The cards as they would be built now, whether each can be opened asked again: the same
    // cards already on screen are kept (a refresh of the counts rebuilds nothing).
    BuiltAnalyses built;
    for (const Media& media : m_inputs.mediaItems.mid(0, 3)) {
        const bool canOpen = m_inputs.canResumeAnalysis && m_inputs.canResumeAnalysis(media.id);
        built.cards.append(
            {media.id, HomeItemCard::Item{media.videoFilename, media.createdAt,
                                          m_inputs.chalkvaneImportMediaIds.contains(media.id),
                                          canOpen, false}});
    }
    built.showAll = m_inputs.mediaItems.size() > 3;
    if (built == m_builtAnalyses)
        return;
    m_builtAnalyses = built;

    QWidget* column = m_analysesColumn->parentWidget();
    while (QLayoutItem* item = m_analysesColumn->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_analysisCards.clear();
    m_allAnalysesButton = nullptr;
    m_noAnalyses = nullptr;
    m_analysesColumn->addWidget(makeHeading(QStringLiteral("app.analisis.recientes"), column));
    if (m_inputs.mediaItems.isEmpty()) {
        m_noAnalyses = makeStyledLabel(
            localizedAppString(QStringLiteral("app.no.hay.analisis.guardados.todavia")),
            uiFont(UiTextStyle::footnote), uiColor(UiColor::secondary), true, column);
        m_noAnalyses->setObjectName(QStringLiteral("noAnalysesLabel"));
        m_analysesColumn->addWidget(m_noAnalyses);
        m_analysesColumn->addStretch(1);
        showAddedWidgetsNow(m_analysesColumn);
        return;
    }
    for (const auto& [cardId, item] : std::as_const(built.cards)) {
        const QUuid id = cardId;
        auto* card = new HomeItemCard(
            item, HomeItemCard::Look::card,
            [this, id] {
                if (m_inputs.onOpenAnalysis)
                    m_inputs.onOpenAnalysis(id);
            },
            [this, id] {
                if (m_inputs.onEditAnalysis)
                    m_inputs.onEditAnalysis(id);
            },
            [this, id] {
                if (m_inputs.onDeleteAnalysis)
                    m_inputs.onDeleteAnalysis(id);
            },
            column);
        card->setOnCardClick([this, id] {
            if (m_inputs.canResumeAnalysis && m_inputs.canResumeAnalysis(id) &&
                m_inputs.onOpenAnalysis)
                m_inputs.onOpenAnalysis(id);
        });
        m_analysisCards.append(card);
        m_analysesColumn->addWidget(card);
    }
    if (built.showAll) {
        m_allAnalysesButton = makeShowAllButton(column);
        m_allAnalysesButton->setObjectName(QStringLiteral("allAnalysesButton"));
        connect(m_allAnalysesButton, &QPushButton::clicked, this,
                [this] { setShowingAllAnalyses(true); });
        m_analysesColumn->addWidget(m_allAnalysesButton, 0, Qt::AlignLeft);
    }
    m_analysesColumn->addStretch(1);
    showAddedWidgetsNow(m_analysesColumn);
}

void StartScreen::setShowingAllAnalyses(bool showing)
{
    if (showing == showingAllAnalyses())
        return;
    if (!showing) {
        const QPointer<HomeAllAnalysesSheet> sheet = m_allAnalyses;
        m_allAnalyses = nullptr;
        sheet->dismiss();
        return;
    }
    HomeAllAnalysesSheet::Inputs inputs;
    inputs.mediaItems = m_inputs.mediaItems;
    inputs.chalkvaneImportMediaIds = m_inputs.chalkvaneImportMediaIds;
    inputs.canResumeAnalysis = m_inputs.canResumeAnalysis;
    inputs.onOpenAnalysis = [this](const QUuid& id) {
        setShowingAllAnalyses(false);
        if (m_inputs.onOpenAnalysis)
            m_inputs.onOpenAnalysis(id);
    };
    inputs.onEditAnalysis = m_inputs.onEditAnalysis;
    inputs.onDeleteAnalysis = m_inputs.onDeleteAnalysis;
    inputs.onClose = [] {};
    m_allAnalyses = new HomeAllAnalysesSheet(inputs, window());
    m_allAnalyses->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_allAnalyses, &QDialog::finished, this, [this] { m_allAnalyses = nullptr; });
    m_allAnalyses->present();
}

void StartScreen::setShowingAllProductions(bool showing)
{
    if (showing == showingAllProductions())
        return;
    if (!showing) {
        const QPointer<HomeAllProductionsSheet> sheet = m_allProductions;
        m_allProductions = nullptr;
        sheet->dismiss();
        return;
    }
    HomeProductionActions actions = productionActions();
    actions.onOpenProductionFile = [this](const QString& path) {
        setShowingAllProductions(false);
        if (m_inputs.onOpenProductionFile)
            m_inputs.onOpenProductionFile(path);
    };
    m_allProductions = new HomeAllProductionsSheet(
        m_store, actions, [] {}, window());
    m_allProductions->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_allProductions, &QDialog::finished, this, [this] { m_allProductions = nullptr; });
    m_allProductions->present();
}
