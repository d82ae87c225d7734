#include "marking/MarkingTrimModalCurationInfoSection.h"

#include "marking/MarkingNameOrder.h"
#include "marking/MarkingNoValueText.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor secondaryOnDark(255, 255, 255, 150);

QLabel* makeMessage(const QString& key, QWidget* parent)
{
    QLabel* label = makeStyledLabel(localizedAppString(key), uiFont(UiTextStyle::callout),
                                    secondaryOnDark, true, parent);
    return label;
}

} // namespace

// --- Menu label button ----------------------------------------------------------------------

MarkingMenuLabelButton::MarkingMenuLabelButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize MarkingMenuLabelButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int lines = metrics.horizontalAdvance(text()) > 380 ? 2 : 1;
    return {200, metrics.lineSpacing() * lines + 6};
}

void MarkingMenuLabelButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0, 2, 0, -2);
    const double chevronWidth = 8;
    const QRectF textArea = area.adjusted(0, 0, -(chevronWidth + 4), 0);
    painter.setPen(isEnabled() ? Qt::white : secondaryOnDark);
    const QFontMetrics metrics(font());
    // At most two lines, the second cut short.
    QString shown = text();
    const int width = int(textArea.width());
    if (metrics.horizontalAdvance(shown) > width) {
        const QRect two = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, shown);
        if (two.height() > metrics.lineSpacing() * 2)
            shown = metrics.elidedText(shown, Qt::ElideRight,
                                       width * 2 - metrics.averageCharWidth() * 4);
    }
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, shown);

    QPen pen(secondaryOnDark, 1.3);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const double cx = area.right() - chevronWidth / 2;
    const double cy = area.center().y();
    painter.drawPolyline(QPolygonF({{cx - 3, cy - 2}, {cx, cy - 5}, {cx + 3, cy - 2}}));
    painter.drawPolyline(QPolygonF({{cx - 3, cy + 2}, {cx, cy + 5}, {cx + 3, cy + 2}}));
}

// --- Section ----------------------------------------------------------------------------------

MarkingTrimModalCurationInfoSection::MarkingTrimModalCurationInfoSection(
    MarkingViewModel& viewModel, MarkingWorkspaceSession& session, AppState& store,
    MarkingSystemPlayResolver resolver, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_session(session), m_store(store),
      m_resolver(resolver ? std::move(resolver) : MarkingSystemPlayResolver(resolveSystemInPalette))
{
    setObjectName(QStringLiteral("trimCurationSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_noSelection =
        makeMessage(QStringLiteral("marking.selecciona.una.fila.en.la.tabla.inferior"), this);
    m_noSelection->setObjectName(QStringLiteral("curationNoSelection"));
    m_noSelection->setContentsMargins(0, 6, 0, 6);
    column->addWidget(m_noSelection);

    m_cards = new QWidget(this);
    auto* cards = new QVBoxLayout(m_cards);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(8);
    column->addWidget(m_cards);

    m_categoryContent = new QStackedWidget(m_cards);
    m_categoryEmpty = makeMessage(
        QStringLiteral("marking.sin.sistemas.ni.categorias.en.este.analisis"), m_categoryContent);
    m_categoryButton = new MarkingMenuLabelButton(m_categoryContent);
    m_categoryButton->setObjectName(QStringLiteral("curationCategoryMenu"));
    auto* categoryMenu = new QMenu(m_categoryButton);
    connect(categoryMenu, &QMenu::aboutToShow, this,
            [this, categoryMenu] { fillCategoryMenu(categoryMenu); });
    m_categoryButton->setMenu(categoryMenu);
    m_categoryContent->addWidget(m_categoryEmpty);
    m_categoryContent->addWidget(m_categoryButton);
    cards->addWidget(makeCard(QStringLiteral("marking.2.categoria"), m_categoryContent));

    m_descriptorContent = new QStackedWidget(m_cards);
    m_descriptorMessage = makeMessage(QString(), m_descriptorContent);
    m_descriptorMessage->setObjectName(QStringLiteral("curationDescriptorMessage"));
    m_descriptorButton = new MarkingMenuLabelButton(m_descriptorContent);
    m_descriptorButton->setObjectName(QStringLiteral("curationDescriptorMenu"));
    auto* descriptorMenu = new QMenu(m_descriptorButton);
    connect(descriptorMenu, &QMenu::aboutToShow, this,
            [this, descriptorMenu] { fillDescriptorMenu(descriptorMenu); });
    m_descriptorButton->setMenu(descriptorMenu);
    m_descriptorContent->addWidget(m_descriptorMessage);
    m_descriptorContent->addWidget(m_descriptorButton);
    cards->addWidget(makeCard(QStringLiteral("marking.descriptor"), m_descriptorContent));

    m_note = new QPlainTextEdit(m_cards);
    m_note->setObjectName(QStringLiteral("curationNote"));
    m_note->setFrameShape(QFrame::NoFrame);
    m_note->setFont(uiFont(UiTextStyle::callout));
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_note->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: transparent; color: white; }"));
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_writingNote)
            editNote(m_note->toPlainText());
        resizeNoteField();
    });
    cards->addWidget(makeCard(QStringLiteral("marking.notas"), m_note));

    m_courtButton = new QPushButton(
        localizedAppString(QStringLiteral("marking.corregir.posicion.del.tiro")), m_cards);
    m_courtButton->setObjectName(QStringLiteral("curationCourtButton"));
    m_courtButton->setToolTip(localizedAppString(
        QStringLiteral("marking.abre.la.media.pista.para.situar.de.nuevo.el.tiro")));
    m_courtButton->setAutoDefault(false);
    applyButtonLook(m_courtButton, UiButtonLook::bordered);
    connect(m_courtButton, &QPushButton::clicked, this,
            &MarkingTrimModalCurationInfoSection::askForCourtPosition);
    m_courtCard = makeCard(QStringLiteral("marking.tiro.en.pista"), m_courtButton);
    cards->addWidget(m_courtCard);

    connect(&m_viewModel, &MarkingViewModel::selectedActionIndexChanged, this,
            &MarkingTrimModalCurationInfoSection::refresh);
    connect(&m_viewModel, &MarkingViewModel::actionsChanged, this,
            &MarkingTrimModalCurationInfoSection::refresh);
    connect(&m_session, &MarkingWorkspaceSession::courtCoordinatesEnabledChanged, this,
            &MarkingTrimModalCurationInfoSection::refresh);
    connect(&m_store, &AppState::marksRevisionChanged, this,
            [this] { m_courtCard->setVisible(showsCourtCard()); });
    resizeNoteField();
    refresh();
}

QWidget* MarkingTrimModalCurationInfoSection::makeCard(const QString& titleKey, QWidget* content)
{
    auto* card = new QWidget(m_cards);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setObjectName(QStringLiteral("curationCard"));
    card->setStyleSheet(QStringLiteral(
        "QWidget#curationCard { background: rgba(255, 255, 255, 26); border-radius: 8px; }"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    QFont title = uiFont(UiTextStyle::caption);
    title.setWeight(QFont::DemiBold);
    layout->addWidget(
        makeStyledLabel(localizedIfKey(titleKey), title, secondaryOnDark, false, card));
    content->setParent(card);
    layout->addWidget(content);
    return card;
}

void MarkingTrimModalCurationInfoSection::setTitles(const QList<QString>& categoryTitles,
                                                    const QList<QString>& descriptorTitles)
{
    if (categoryTitles == m_categoryTitles && descriptorTitles == m_descriptorTitles)
        return;
    m_categoryTitles = categoryTitles;
    m_descriptorTitles = descriptorTitles;
    refresh();
}

// --- Title lists ------------------------------------------------------------------------------

void MarkingTrimModalCurationInfoSection::appendCurationTitle(const QString& title,
                                                              QSet<QString>& seen,
                                                              QList<QString>& titles)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty() || trimmed == noValueText || seen.contains(trimmed))
        return;
    seen.insert(trimmed);
    titles.append(trimmed);
}

QList<QString> MarkingTrimModalCurationInfoSection::layoutButtonTitles(
    const std::optional<ButtonLayoutSnapshot>& layout, ButtonType type)
{
    QList<QString> titles;
    if (!layout)
        return titles;
    QSet<QString> seen;
    for (const ButtonDefinition& button : layout->buttons) {
        if (button.type != type)
            continue;
        const QString trimmed = button.title.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed))
            continue;
        seen.insert(trimmed);
        titles.append(trimmed);
    }
    return titles;
}

namespace {

QList<QString> sortedTitles(QList<QString> titles)
{
    const QCollator collator = markingCaseInsensitiveCollator();
    std::stable_sort(titles.begin(), titles.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return titles;
}

} // namespace

QList<QString> MarkingTrimModalCurationInfoSection::curationCategoryTitles(
    const AppState& store, MarkingWorkspaceSession& session,
    const std::optional<ButtonLayoutSnapshot>& layout, MarkingViewModel& viewModel)
{
    QSet<QString> seen;
    QList<QString> titles;
    for (const Category& category : store.categories())
        appendCurationTitle(category.name, seen, titles);
    for (const QString& title : layoutButtonTitles(layout, ButtonType::category))
        appendCurationTitle(title, seen, titles);
    for (const DynamicPaletteEntry& system : session.pickerSessionMemory().usedSystems())
        appendCurationTitle(system.displayName, seen, titles);
    if (const auto selected = viewModel.selectedActionIndex()) {
        if (const auto category = viewModel.actionCategory(*selected))
            appendCurationTitle(*category, seen, titles);
    }
    return sortedTitles(titles);
}

QList<QString> MarkingTrimModalCurationInfoSection::curationDescriptorTitles(
    MarkingWorkspaceSession& session, const std::optional<ButtonLayoutSnapshot>& layout,
    MarkingViewModel& viewModel)
{
    QSet<QString> seen;
    QList<QString> titles;
    for (const QString& title : layoutButtonTitles(layout, ButtonType::descriptor))
        appendCurationTitle(title, seen, titles);
    for (const DynamicPaletteEntry& player : session.pickerSessionMemory().playerRoster())
        appendCurationTitle(player.displayName, seen, titles);
    if (const auto selected = viewModel.selectedActionIndex()) {
        for (const QString& descriptor : viewModel.actionDescriptors(*selected))
            appendCurationTitle(descriptor, seen, titles);
    }
    return sortedTitles(titles);
}

// --- Menus ------------------------------------------------------------------------------------

void MarkingTrimModalCurationInfoSection::fillCategoryMenu(QMenu* menu)
{
    menu->clear();
    // Titles are names, shown as they are.
    for (const QString& title : std::as_const(m_categoryTitles))
        menu->addAction(title, this, [this, title] { chooseCategory(title); });
}

void MarkingTrimModalCurationInfoSection::fillDescriptorMenu(QMenu* menu)
{
    menu->clear();
    const auto index = selectedRecord();
    const QList<QString> current = index ? m_viewModel.actionDescriptors(*index) : QList<QString>();
    for (const QString& title : std::as_const(m_descriptorTitles)) {
        QAction* item = menu->addAction(title, this, [this, title] { toggleDescriptor(title); });
        item->setCheckable(true);
        item->setChecked(current.contains(title));
    }
}

QMenu* MarkingTrimModalCurationInfoSection::makeCategoryMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    fillCategoryMenu(menu);
    return menu;
}

QMenu* MarkingTrimModalCurationInfoSection::makeDescriptorMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    fillDescriptorMenu(menu);
    return menu;
}

// --- Actions ----------------------------------------------------------------------------------

std::optional<qsizetype> MarkingTrimModalCurationInfoSection::selectedRecord() const
{
    const auto selected = m_viewModel.selectedActionIndex();
    if (!selected || *selected < 0 || *selected >= m_viewModel.metadata().size() ||
        *selected >= m_viewModel.actions().size())
        return std::nullopt;
    return selected;
}

QString MarkingTrimModalCurationInfoSection::recordNote(qsizetype index) const
{
    if (index < 0 || index >= m_viewModel.metadata().size())
        return {};
    return m_viewModel.metadata()[index].note.value_or(QString());
}

void MarkingTrimModalCurationInfoSection::chooseCategory(const QString& title)
{
    const auto selected = m_viewModel.selectedActionIndex();
    if (!selected)
        return;
    const qsizetype index = *selected;
    m_viewModel.updateActionCuration(index, title, m_viewModel.actionDescriptors(index),
                                     recordNote(index));
    const std::optional<QUuid> markId = m_viewModel.actionIdentifier(index);
    if (!markId)
        return;
    const DynamicButtonPalette palette = m_session.pickerSessionMemory().makeDynamicButtonPalette();
    if (const auto play = m_resolver(title, palette))
        m_store.linkPlayToMark(*markId, play->playbookId, play->playId);
    else
        m_store.unlinkPlayFromMark(*markId);
}

void MarkingTrimModalCurationInfoSection::toggleDescriptor(const QString& title)
{
    const auto selected = m_viewModel.selectedActionIndex();
    if (!selected)
        return;
    const qsizetype index = *selected;
    QList<QString> descriptors = m_viewModel.actionDescriptors(index);
    if (descriptors.contains(title))
        descriptors.removeOne(title);
    else
        descriptors.append(title);
    m_viewModel.updateActionCuration(index, m_viewModel.actionCategory(index), descriptors,
                                     recordNote(index));
}

void MarkingTrimModalCurationInfoSection::editNote(const QString& text)
{
    const auto selected = m_viewModel.selectedActionIndex();
    if (!selected)
        return;
    m_viewModel.updateActionCuration(*selected, m_viewModel.actionCategory(*selected),
                                     m_viewModel.actionDescriptors(*selected), text);
}

void MarkingTrimModalCurationInfoSection::askForCourtPosition()
{
    m_viewModel.requestCourtCoordinatesForSelectedAction();
}

bool MarkingTrimModalCurationInfoSection::showsCourtCard() const
{
    const auto index = selectedRecord();
    if (!index || !m_viewModel.courtCoordinatesEnabled || !m_viewModel.courtCoordinatesEnabled())
        return false;
    const MarkingViewModel::ActionMetadata& record = m_viewModel.metadata()[*index];
    if (!record.category || !record.startMs)
        return false;
    for (const QString& descriptor : record.descriptors) {
        if (m_viewModel.descriptorRequestsCourtCoords &&
            m_viewModel.descriptorRequestsCourtCoords(descriptor))
            return true;
    }
    return m_viewModel.courtCoordinatesAlreadySetForMark &&
           m_viewModel.courtCoordinatesAlreadySetForMark(record.id);
}

// --- Drawing ----------------------------------------------------------------------------------

void MarkingTrimModalCurationInfoSection::refresh()
{
    const std::optional<qsizetype> selected = m_viewModel.selectedActionIndex();
    m_noSelection->setVisible(!selected);
    m_cards->setVisible(selected.has_value());
    if (!selected)
        return;
    const qsizetype index = *selected;

    if (m_categoryTitles.isEmpty()) {
        m_categoryContent->setCurrentWidget(m_categoryEmpty);
    } else {
        m_categoryButton->setText(m_viewModel.actionCategoryText(index));
        m_categoryContent->setCurrentWidget(m_categoryButton);
    }

    if (m_descriptorTitles.isEmpty()) {
        m_descriptorMessage->setText(localizedAppString(
            QStringLiteral("marking.sin.descriptores.ni.jugadores.en.el.catalogo")));
        m_descriptorContent->setCurrentWidget(m_descriptorMessage);
    } else if (!m_viewModel.actionCategory(index)) {
        m_descriptorMessage->setText(
            localizedAppString(QStringLiteral("marking.elige.primero.una.categoria")));
        m_descriptorContent->setCurrentWidget(m_descriptorMessage);
    } else {
        m_descriptorButton->setText(m_viewModel.actionDescriptorsText(index));
        m_descriptorContent->setCurrentWidget(m_descriptorButton);
    }

    // A note being typed stays as typed (a blank between two words included); the stored note
    // is the trimmed text. Another action always brings its own note, focus or not, so the next
    // keystroke never stores one action's text on another.
    const std::optional<QUuid> actionId = m_viewModel.actionIdentifier(index);
    const bool sameAction = actionId == m_noteActionId;
    m_noteActionId = actionId;
    if (!sameAction || !m_note->hasFocus()) {
        const QString stored = recordNote(index);
        if (m_note->toPlainText() != stored) {
            m_writingNote = true;
            m_note->setPlainText(stored);
            m_note->moveCursor(QTextCursor::End);
            m_writingNote = false;
        }
    }
    m_courtCard->setVisible(showsCourtCard());
}

void MarkingTrimModalCurationInfoSection::resizeNoteField()
{
    // Grows from two to six lines with its text.
    const QFontMetrics metrics(m_note->font());
    const int lines = std::clamp(int(m_note->document()->lineCount()), 2, 6);
    const int margins = int(m_note->document()->documentMargin() * 2) + 4;
    m_note->setFixedHeight(metrics.lineSpacing() * lines + margins);
}
