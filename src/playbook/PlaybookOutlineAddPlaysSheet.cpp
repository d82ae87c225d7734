#include "playbook/PlaybookOutlineAddPlaysSheet.h"

#include "diagram/catalog/PlayDiagramRowWidgetList.h"
#include "diagram/catalog/PlayLibraryCatalogPickers.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlaybookOutlineEditor.h"
#include "playbook/PlaybookOutlineSections.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

PlaybookOutlineAddPlaysSheet::PlaybookOutlineAddPlaysSheet(PlaybookOutlineEditor& editor,
                                                           PlayLibraryMetadataCatalog* catalog,
                                                           PlaybookOutlineThumbnails& thumbnails,
                                                           QWidget* parent)
    : ModalSheet(parent), m_editor(editor), m_catalog(catalog), m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("organizeAddPlaysSheet"));
    setWindowTitle(localizedAppString("diagram.anadir.jugadas"));
    // 560 wide; between 520 and 820 tall, 680 at first.
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMinimumSize(560, 520);
    setMaximumSize(560, 820);
    resize(560, 680);

    auto* body = new QWidget(this);
    layout()->addWidget(body);
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    m_header = new ModalHeader(QStringLiteral("diagram.anadir.jugadas"), QStringLiteral(" "), content);
    column->addWidget(m_header);

    m_destinationBox = new QFrame(content);
    m_destinationBox->setObjectName(QStringLiteral("organizeDestinationBox"));
    m_destinationBox->setAutoFillBackground(true);
    QPalette palette = m_destinationBox->palette();
    palette.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
    m_destinationBox->setPalette(palette);
    auto* box = new QVBoxLayout(m_destinationBox);
    box->setContentsMargins(12, 12, 12, 12);
    box->setSpacing(8);
    QFont captionFont = uiFont(UiTextStyle::subheadline);
    captionFont.setWeight(QFont::DemiBold);
    box->addWidget(makeStyledLabel(localizedAppString("diagram.destino.al.anadir.jugadas"),
                                   captionFont, uiColor(UiColor::secondary), false,
                                   m_destinationBox));
    m_picker = new QComboBox(m_destinationBox);
    m_picker->setObjectName(QStringLiteral("organizeDestinationPicker"));
    m_picker->setAccessibleName(localizedAppString("diagram.seccion.destino"));
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        const auto chapter = m_editor.selectedChapter();
        if (chapter && index >= 0 && index < chapter->sections.size())
            m_editor.setDestinationSelection({chapter->id, chapter->sections[index].id});
    });
    box->addWidget(m_picker);
    m_goesTo = makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true,
                               m_destinationBox);
    box->addWidget(m_goesTo);
    column->addWidget(m_destinationBox);

    if (m_catalog && !m_editor.sortedLibraryPlays().isEmpty()) {
        PlayLibraryPlayFilterPanel::Filters filters{
            {[this] { return m_editor.seasonFilter(); },
             [this](QString v) { m_editor.setSeasonFilter(v); }},
            {[this] { return m_editor.teamFilter(); },
             [this](QString v) { m_editor.setTeamFilter(v); }},
            {[this] { return m_editor.groupFilter(); },
             [this](QString v) { m_editor.setGroupFilter(v); }},
            {[this] { return m_editor.nameFilter(); },
             [this](QString v) { m_editor.setNameFilter(v); }}};
        m_panel = new PlayLibraryPlayFilterPanel(*m_catalog, m_editor.sortedLibraryPlays(),
                                                 std::move(filters), {}, content);
        column->addWidget(m_panel);
        m_count = makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::secondary),
                                  false, content);
        m_count->setObjectName(QStringLiteral("organizeAddPlaysCount"));
        column->addWidget(m_count);
    }
    m_empty = makeStyledLabel({}, uiFont(UiTextStyle::body), uiColor(UiColor::secondary), true,
                              content);
    m_empty->setObjectName(QStringLiteral("organizeAddPlaysEmpty"));
    m_empty->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_empty->setMinimumHeight(200);
    column->addWidget(m_empty);
    m_list = new PlayDiagramRowWidgetList(content);
    m_list->setObjectName(QStringLiteral("organizeAddPlaysList"));
    m_list->setAccessibleName(localizedAppString("diagram.biblioteca"));
    m_list->setMinimumHeight(280);
    m_list->setMaximumHeight(420);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::currentRowChanged, this,
            &PlaybookOutlineAddPlaysSheet::orderRowControlsFromCurrentRow);
    column->addWidget(m_list);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    outer->addWidget(divider);
    ModalFooterConfig footer;
    footer.onCancel = [this] { m_editor.closeAddPlaysSheet(); };
    auto* footerWidget = new ModalFooter(std::move(footer), body);
    footerWidget->setContentsMargins(24, 16, 24, 16);
    outer->addWidget(footerWidget);

    // On the next turn: a redraw may replace the button whose click changed the editor.
    connect(&m_editor, &PlaybookOutlineEditor::changed, this, &PlaybookOutlineAddPlaysSheet::refresh,
            Qt::QueuedConnection);
    refresh();
}

QLabel* PlaybookOutlineAddPlaysSheet::destinationSentence() const
{
    return m_header->subtitleLabel();
}

void PlaybookOutlineAddPlaysSheet::cancelFromKeyboard()
{
    m_editor.closeAddPlaysSheet();
}

bool PlaybookOutlineAddPlaysSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        addCurrentRowFromKeyboard(*static_cast<QKeyEvent*>(event)))
        return true;
    return ModalSheet::eventFilter(watched, event);
}

bool PlaybookOutlineAddPlaysSheet::addCurrentRowFromKeyboard(const QKeyEvent& key)
{
    const bool press =
        key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space;
    if (!press || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
        !m_list->currentItem())
        return false;
    // Taken on any row, so that Return never reaches the sheet's Cancel from the list; a key
    // held down adds once, as a button does.
    QPushButton* add = addButtonOfRow(m_list->currentRow());
    if (add && !key.isAutoRepeat())
        add->click(); // nothing while the play cannot be added
    return true;
}

QPushButton* PlaybookOutlineAddPlaysSheet::addButtonOfRow(int row) const
{
    QListWidgetItem* item = m_list->item(row);
    QWidget* widget = item ? m_list->itemWidget(item) : nullptr;
    return widget ? widget->findChild<QPushButton*>(QStringLiteral("organizeAddPlay")) : nullptr;
}

void PlaybookOutlineAddPlaysSheet::orderRowControlsFromCurrentRow()
{
    // The rows' add buttons follow the list in the focus chain, from the current row's on (those
    // of the rows above it last), and then what follows the list: Tab from a row reaches its
    // button, and every button is still reached by Tab.
    const int rows = m_list->count();
    const int first = std::max(m_list->currentRow(), 0);
    QWidget* previous = m_list;
    for (int step = 0; step < rows; ++step) {
        if (QPushButton* add = addButtonOfRow((first + step) % rows)) {
            QWidget::setTabOrder(previous, add);
            previous = add;
        }
    }
}

void PlaybookOutlineAddPlaysSheet::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    refreshDestination();
    refreshRows();
    m_refreshing = false;
}

void PlaybookOutlineAddPlaysSheet::refreshDestination()
{
    m_header->subtitleLabel()->setText(m_editor.destinationSentence());
    const auto chapter = m_editor.selectedChapter();
    const bool shown = chapter && !chapter->sections.isEmpty();
    m_destinationBox->setVisible(shown);
    if (!shown)
        return;
    const QSignalBlocker blocker(m_picker);
    m_picker->clear();
    const auto selection = m_editor.destinationSelection(chapter->id);
    int current = -1;
    for (int index = 0; index < chapter->sections.size(); ++index) {
        m_picker->addItem(chapter->sections[index].name);
        if (selection.sectionId == chapter->sections[index].id && current < 0)
            current = index;
    }
    m_picker->setCurrentIndex(current);
    m_goesTo->setText(localizedAppFormat(QStringLiteral("diagram.las.jugadas.van.a.fmt"),
                                         {m_editor.insertionTargetTitle()}));
}

void PlaybookOutlineAddPlaysSheet::refreshRows()
{
    const QList<Play> library = m_editor.sortedLibraryPlays();
    const QList<Play> filtered = m_editor.filteredLibraryPlays();
    if (m_panel) {
        m_panel->setPlays(library);
        m_panel->refresh();
        m_count->setText(
            localizedAppFormat(QStringLiteral("%lld jugada(s)"), {qint64(filtered.size())}));
    }
    QString key = QString::number(m_editor.canAddPlays()) + m_editor.insertionTargetTitle() +
                  QString::number(m_editor.showThumbnails());
    for (const Play& play : filtered)
        key += play.id.toString() + QString::number(play.updatedAt.secondsSinceReferenceDate);
    const bool listed = !filtered.isEmpty();
    m_empty->setVisible(!listed);
    m_list->setVisible(listed);
    if (library.isEmpty())
        m_empty->setText(localizedAppString("diagram.no.hay.jugadas.en.biblioteca.crealas"));
    else
        m_empty->setText(localizedAppString("diagram.ninguna.jugada.coincide.con.los.filtros"));
    if (key == m_shownRowsKey)
        return;
    m_shownRowsKey = key;
    m_list->clear();
    m_addButtons.clear();
    const auto addSection = [this](const QString& title, const QList<Play>& plays) {
        if (plays.isEmpty())
            return;
        auto* header = new QListWidgetItem(title, m_list);
        header->setFlags(Qt::ItemIsEnabled);
        QFont font = uiFont(UiTextStyle::subheadline);
        font.setWeight(QFont::DemiBold);
        header->setFont(font);
        for (const Play& play : plays) {
            auto* item = new QListWidgetItem(m_list);
            item->setFlags(Qt::ItemIsEnabled);
            QWidget* row = makeRow(play);
            item->setSizeHint(row->sizeHint());
            m_list->setItemWidget(item, row);
        }
    };
    addSection(localizedAppString("diagram.sin.cuadros"), m_editor.filteredPlaysWithoutSteps());
    addSection(localizedAppString("diagram.listas.para.exportar"),
               m_editor.filteredPlaysWithSteps());
    orderRowControlsFromCurrentRow();
}

QWidget* PlaybookOutlineAddPlaysSheet::makeRow(const Play& play)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 2, 4, 2);
    line->setSpacing(10);
    const bool hasSteps = !play.steps.isEmpty();
    if (m_editor.showThumbnails() && hasSteps) {
        const PlaybookDocument document = m_editor.document();
        auto* thumbnail = new QLabel(row);
        thumbnail->setFixedSize(48, 48);
        thumbnail->setPixmap(
            m_thumbnails.icon(play, PlaybookOutlineThumbnails::styleOf(document, document), 0.24)
                .pixmap(48, 48));
        line->addWidget(thumbnail);
    }
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* name = makeStyledLabel(play.name, uiFont(UiTextStyle::body),
                                 uiColor(hasSteps ? UiColor::primary : UiColor::secondary), true,
                                 row);
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    titles->addWidget(name);
    titles->addWidget(
        makeStyledLabel(hasSteps ? localizedAppFormat(QStringLiteral("diagram.n.cuadros.fmt"),
                                                      {qint64(play.steps.size())})
                                 : localizedAppString("diagram.sin.cuadros"),
                        uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), false, row));
    if (!play.group.trimmed().isEmpty()) {
        auto* group = new ElidedLabel(play.group, Qt::ElideRight, row);
        group->setFont(uiFont(UiTextStyle::caption2));
        group->setTextColor(uiColor(UiColor::tertiary));
        titles->addWidget(group);
    }
    line->addLayout(titles, 1);
    auto* add = new QPushButton(row);
    add->setObjectName(QStringLiteral("organizeAddPlay"));
    add->setIcon(uiSymbolIcon(QStringLiteral("plus.circle")));
    if (add->icon().isNull())
        add->setText(QStringLiteral("+"));
    add->setFixedSize(24, 24);
    const QString help =
        hasSteps ? formatLocalized(localizedAppString(QStringLiteral("Añadir a %@")),
                                   {m_editor.insertionTargetTitle()})
                 : localizedAppString(QStringLiteral("Dibuja al menos un cuadro antes de añadir la jugada"));
    add->setToolTip(help);
    add->setAccessibleName(help);
    add->setEnabled(hasSteps && m_editor.canAddPlays());
    connect(add, &QPushButton::clicked, this, [this, play] { m_editor.addLibraryPlay(play); });
    line->addWidget(add);
    m_addButtons.append({play.id, add});
    return row;
}

QPushButton* PlaybookOutlineAddPlaysSheet::addButton(const QUuid& playId) const
{
    for (const auto& [id, button] : m_addButtons) {
        if (id == playId)
            return button;
    }
    return nullptr;
}
