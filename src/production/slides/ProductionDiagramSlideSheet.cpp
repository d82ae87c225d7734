#include "production/slides/ProductionDiagramSlideSheet.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "production/slides/SlidePlayFilterPanel.h"
#include "production/slides/SlideSheetParts.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QAbstractListModel>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// The options of a picker: labels with the ids they stand for, replaced in one go so that a
// picker of thousands of plays follows every keystroke.
class DiagramSlideOptionModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setOptions(QStringList labels, QList<QUuid> ids)
    {
        if (labels == m_labels && ids == m_ids)
            return;
        beginResetModel();
        m_labels = std::move(labels);
        m_ids = std::move(ids);
        endResetModel();
    }
    int indexOf(const std::optional<QUuid>& id) const { return id ? int(m_ids.indexOf(*id)) : -1; }
    QUuid idAt(int row) const { return row >= 0 && row < m_ids.size() ? m_ids.at(row) : QUuid(); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_labels.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_labels.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return m_labels.at(index.row());
        return {};
    }

private:
    QStringList m_labels;
    QList<QUuid> m_ids;
};

namespace {

constexpr int kPadding = 24;
constexpr int kSpacing = 16;
constexpr int kLabelWidth = 72;

QLabel* secondaryLabel(const QString& text, QWidget* parent)
{
    return makeStyledLabel(text, uiFont(UiTextStyle::subheadline), uiColor(UiColor::secondary),
                           true, parent);
}

QLabel* rowLabel(const QString& key, QWidget* parent)
{
    QLabel* label = makeStyledLabel(localizedAppString(key), uiFont(UiTextStyle::subheadline),
                                    uiColor(UiColor::secondary), false, parent);
    label->setFixedWidth(kLabelWidth);
    return label;
}

QComboBox* optionPicker(DiagramSlideOptionModel* model, const QString& name, QWidget* parent)
{
    auto* picker = new QComboBox(parent);
    picker->setObjectName(name);
    picker->setModel(model);
    // Sizing by contents would measure every option on every change.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(12);
    picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return picker;
}

} // namespace

ProductionDiagramSlideSheet::ProductionDiagramSlideSheet(bool isEditing, Bindings bindings,
                                                         std::function<void()> onSave,
                                                         std::function<void()> onCancel,
                                                         PlayLibraryMetadataCatalog& metadataCatalog,
                                                         PersistenceManager& store,
                                                         QWidget* parent)
    : ModalSheet(parent), m_bindings(std::move(bindings)), m_onSave(std::move(onSave)),
      m_onCancel(std::move(onCancel)), m_store(store), m_metadata(metadataCatalog),
      m_catalog({m_bindings.selectedPlaybookId, m_bindings.selectedPlayId, m_bindings.stepIndex})
{
    setObjectName(QStringLiteral("diagramSlideSheet"));
    const QString title = localizedAppString(isEditing ? QStringLiteral("production.editar.diagrama")
                                                       : QStringLiteral("production.anadir.diagrama"));
    setWindowTitle(title);
    // The sheet's own layout holds the body; the sheet takes the body's size.
    auto* body = new QWidget(this);
    body->setFixedWidth(sheetWidth);
    ModalSheet::layout()->addWidget(body);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kSpacing);
    QFont titleFont = uiFont(UiTextStyle::title2);
    titleFont.setWeight(QFont::DemiBold);
    layout->addWidget(makeStyledLabel(title, titleFont, uiColor(UiColor::primary), false, this));
    layout->addWidget(buildCatalogSection());
    layout->addWidget(buildModeSection());
    const SlideSheetButtons buttons = makeSlideSheetButtons(
        isEditing ? QStringLiteral("app.guardar") : QStringLiteral("production.anadir"),
        [this] { m_onCancel ? m_onCancel() : void(); }, [this] {
            if (m_catalog.isSelectionValid() && m_onSave)
                m_onSave();
        },
        this);
    m_save = buttons.primary;
    m_cancel = buttons.cancel;
    layout->addWidget(buttons.row);

    m_nameDebounce.setSingleShot(true);
    m_nameDebounce.setInterval(nameFilterDebounceMs);
    connect(&m_nameDebounce, &QTimer::timeout, this, [this] {
        m_catalog.reconcileSelection();
        refresh();
    });
    refresh();
}

ProductionDiagramSlideSheet::~ProductionDiagramSlideSheet() = default;

QWidget* ProductionDiagramSlideSheet::buildCatalogSection()
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    m_emptyCatalog = secondaryLabel(
        localizedAppString(QStringLiteral("production.no.hay.playbooks.crea.jugadas.en.modo.diagrama.p")),
        section);
    m_emptyCatalog->setObjectName(QStringLiteral("noPlaybooksText"));
    column->addWidget(m_emptyCatalog);

    m_catalogRows = new QWidget(section);
    auto* rows = new QVBoxLayout(m_catalogRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kSpacing);
    m_filters = new SlidePlayFilterPanel(
        m_metadata,
        {UiBinding<QString>::of(m_catalog.seasonFilter), UiBinding<QString>::of(m_catalog.teamFilter),
         UiBinding<QString>::of(m_catalog.groupFilter), UiBinding<QString>::of(m_catalog.nameFilter)},
        m_catalogRows);
    connect(m_filters, &SlidePlayFilterPanel::choiceChanged, this, [this] {
        m_catalog.reconcileSelection();
        refresh();
    });
    connect(m_filters, &SlidePlayFilterPanel::nameChanged, this,
            &ProductionDiagramSlideSheet::scheduleNameFilterReconcile);
    rows->addWidget(m_filters);

    auto* playbookRow = new QHBoxLayout();
    playbookRow->setSpacing(8);
    playbookRow->addWidget(rowLabel(QStringLiteral("production.playbook"), m_catalogRows));
    m_playbookOptions = new DiagramSlideOptionModel(this);
    m_playbookPicker = optionPicker(m_playbookOptions, QStringLiteral("playbookPicker"), m_catalogRows);
    m_playbookPicker->setAccessibleName(localizedAppString(QStringLiteral("production.playbook")));
    connect(m_playbookPicker, &QComboBox::activated, this, [this](int row) {
        const QUuid id = m_playbookOptions->idAt(row);
        if (id.isNull())
            return;
        m_catalog.selectPlaybook(id, false);
        refresh();
    });
    m_noPlaybook = secondaryLabel(
        localizedAppString(QStringLiteral("production.ninguno.con.estos.filtros")), m_catalogRows);
    playbookRow->addWidget(m_playbookPicker, 1);
    playbookRow->addWidget(m_noPlaybook, 1);
    rows->addLayout(playbookRow);

    m_status = makeStyledLabel(QString(), uiFont(UiTextStyle::caption), uiColor(UiColor::secondary),
                               true, m_catalogRows);
    m_status->setObjectName(QStringLiteral("diagramStatusLine"));
    rows->addWidget(m_status);

    m_playRow = new QWidget(m_catalogRows);
    auto* playRow = new QHBoxLayout(m_playRow);
    playRow->setContentsMargins(0, 0, 0, 0);
    playRow->setSpacing(8);
    QLabel* playLabel = rowLabel(QStringLiteral("production.jugada"), m_playRow);
    playLabel->setContentsMargins(0, 6, 0, 0);
    playRow->addWidget(playLabel, 0, Qt::AlignTop);
    m_playOptions = new DiagramSlideOptionModel(this);
    m_playPicker = optionPicker(m_playOptions, QStringLiteral("playPicker"), m_playRow);
    m_playPicker->setAccessibleName(localizedAppString(QStringLiteral("production.jugada")));
    connect(m_playPicker, &QComboBox::activated, this, [this](int row) {
        const QUuid id = m_playOptions->idAt(row);
        if (id.isNull())
            return;
        m_catalog.choosePlay(id);
        refresh();
    });
    playRow->addWidget(m_playPicker, 1);
    rows->addWidget(m_playRow);
    m_playMessage = secondaryLabel(QString(), m_catalogRows);
    m_playMessage->setObjectName(QStringLiteral("playAreaMessage"));
    rows->addWidget(m_playMessage);
    column->addWidget(m_catalogRows);
    return section;
}

QWidget* ProductionDiagramSlideSheet::buildModeSection()
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);

    auto* modeRow = new QHBoxLayout();
    modeRow->setSpacing(8);
    modeRow->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("production.presentacion")),
                                       uiFont(UiTextStyle::body), uiColor(UiColor::primary), false,
                                       section));
    m_modeGroup = new QButtonGroup(section);
    m_modeGroup->setExclusive(true);
    const QList<std::pair<ProductionDiagramMode, QString>> modes{
        {ProductionDiagramMode::staticFrame, QStringLiteral("production.cuadro.fijo")},
        {ProductionDiagramMode::animation, QStringLiteral("production.animacion")}};
    auto* segments = new QHBoxLayout();
    segments->setSpacing(0);
    for (const auto& [mode, key] : modes) {
        auto* button = new QToolButton(section);
        button->setObjectName(mode == ProductionDiagramMode::animation
                                  ? QStringLiteral("animationModeButton")
                                  : QStringLiteral("staticFrameModeButton"));
        button->setText(localizedAppString(key));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_modeGroup->addButton(button, int(mode));
        segments->addWidget(button);
    }
    connect(m_modeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_bindings.mode.write(ProductionDiagramMode(id));
        refreshModeControls();
    });
    modeRow->addLayout(segments, 1);
    column->addLayout(modeRow);

    m_modeControls = new QStackedWidget(section);
    auto* still = new QWidget(m_modeControls);
    auto* stillColumn = new QVBoxLayout(still);
    stillColumn->setContentsMargins(0, 0, 0, 0);
    stillColumn->setSpacing(kSpacing);
    auto* stepRow = new QHBoxLayout();
    m_stepLabel = makeStyledLabel(QString(), uiFont(UiTextStyle::body), uiColor(UiColor::primary),
                                  false, still);
    m_stepLabel->setObjectName(QStringLiteral("stepLabel"));
    m_stepDown = new QToolButton(still);
    m_stepDown->setObjectName(QStringLiteral("stepDownButton"));
    m_stepDown->setIcon(uiSymbolIcon(QStringLiteral("minus")));
    m_stepDown->setText(QStringLiteral("−"));
    m_stepDown->setToolTip(localizedAppString(QStringLiteral("diagram.cuadro.anterior")));
    m_stepDown->setAccessibleName(m_stepDown->toolTip());
    m_stepUp = new QToolButton(still);
    m_stepUp->setObjectName(QStringLiteral("stepUpButton"));
    m_stepUp->setIcon(uiSymbolIcon(QStringLiteral("plus")));
    m_stepUp->setText(QStringLiteral("+"));
    m_stepUp->setToolTip(localizedAppString(QStringLiteral("diagram.cuadro.siguiente")));
    m_stepUp->setAccessibleName(m_stepUp->toolTip());
    connect(m_stepDown, &QToolButton::clicked, this, [this] { stepBy(-1); });
    connect(m_stepUp, &QToolButton::clicked, this, [this] { stepBy(1); });
    stepRow->addWidget(m_stepLabel);
    stepRow->addStretch(1);
    stepRow->addWidget(m_stepDown);
    stepRow->addWidget(m_stepUp);
    stillColumn->addLayout(stepRow);
    m_duration = new SlideDurationRow(m_bindings.durationSeconds, still);
    stillColumn->addWidget(m_duration);
    m_modeControls->addWidget(still);

    auto* animated = new QWidget(m_modeControls);
    auto* speedRow = new QHBoxLayout(animated);
    speedRow->setContentsMargins(0, 0, 0, 0);
    m_speedButton = new QToolButton(animated);
    m_speedButton->setObjectName(QStringLiteral("speedMenuButton"));
    m_speedButton->setPopupMode(QToolButton::InstantPopup);
    m_speedButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(m_speedButton);
    menu->setObjectName(QStringLiteral("speedMenu"));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        for (double preset : diagramSlideSpeedPresets()) {
            QAction* action = menu->addAction(diagramSlideSpeedLabel(preset));
            if (std::abs(m_bindings.playbackSpeed.value() - preset) < 0.001)
                action->setIcon(uiSymbolIcon(QStringLiteral("checkmark")));
            connect(action, &QAction::triggered, this, [this, preset] {
                m_bindings.playbackSpeed.write(preset);
                refreshModeControls();
            });
        }
    });
    m_speedButton->setMenu(menu);
    speedRow->addWidget(m_speedButton);
    speedRow->addStretch(1);
    m_modeControls->addWidget(animated);
    column->addWidget(m_modeControls);
    return section;
}

QToolButton* ProductionDiagramSlideSheet::modeButton(ProductionDiagramMode mode) const
{
    return qobject_cast<QToolButton*>(m_modeGroup->button(int(mode)));
}

void ProductionDiagramSlideSheet::loadCatalog()
{
    m_catalog.setCatalog(loadDiagramSlideCatalog(m_store));
    m_filters->setPlays(m_catalog.allCatalogPlays());
    m_catalog.reconcileSelection();
    refresh();
}

void ProductionDiagramSlideSheet::scheduleNameFilterReconcile()
{
    m_nameDebounce.start();
    refresh();
}

void ProductionDiagramSlideSheet::stepBy(int delta)
{
    const std::optional<Play> play = m_catalog.selectedPlay();
    if (!play)
        return;
    const int last = std::max(int(play->steps.size()) - 1, 0);
    const int current = m_bindings.stepIndex.value();
    const int next = current + delta;
    if (next < 0 || next > last)
        return;
    m_bindings.stepIndex.write(next);
    refreshModeControls();
}

void ProductionDiagramSlideSheet::refresh()
{
    const bool hasCatalog = !m_catalog.catalog().isEmpty();
    m_emptyCatalog->setVisible(!hasCatalog);
    m_catalogRows->setVisible(hasCatalog);
    if (hasCatalog)
        refreshPickers();
    refreshModeControls();
    m_save->setEnabled(m_catalog.isSelectionValid());
}

void ProductionDiagramSlideSheet::refreshPickers()
{
    const QList<const DiagramSlideCatalogEntry*> visible = m_catalog.filteredCatalog();
    QStringList labels;
    QList<QUuid> ids;
    for (const DiagramSlideCatalogEntry* entry : visible) {
        labels.append(m_catalog.playbookOptionLabel(*entry));
        ids.append(entry->summary.id);
    }
    m_playbookOptions->setOptions(labels, ids);
    const bool anyVisible = !visible.isEmpty();
    m_playbookPicker->setVisible(anyVisible);
    m_noPlaybook->setVisible(!anyVisible);
    {
        const QSignalBlocker blocker(m_playbookPicker);
        const std::optional<QUuid> chosen = m_bindings.selectedPlaybookId.value();
        m_playbookPicker->setCurrentIndex(chosen ? m_playbookOptions->indexOf(chosen)
                                                 : (anyVisible ? 0 : -1));
    }
    m_status->setText(m_catalog.statusText());

    const DiagramSlideCatalogEntry* entry = m_catalog.selectedCatalogEntry();
    const QList<const Play*> plays = m_catalog.filteredPlays();
    QString message;
    if (!anyVisible)
        message.clear();
    else if (!entry || entry->plays.isEmpty())
        message = localizedAppString(QStringLiteral("production.no.hay.jugadas.en.este.playbook"));
    else if (plays.isEmpty())
        message = localizedAppString(
            QStringLiteral("production.ninguna.jugada.de.este.playbook.coincide.con.los"));
    const bool showsPlays = anyVisible && message.isEmpty();
    m_playRow->setVisible(showsPlays);
    m_playMessage->setText(message);
    m_playMessage->setVisible(!message.isEmpty());
    QStringList playLabels;
    QList<QUuid> playIds;
    playLabels.reserve(plays.size());
    playIds.reserve(plays.size());
    for (const Play* play : plays) {
        playLabels.append(diagramSlidePlayOptionLabel(*play));
        playIds.append(play->id);
    }
    m_playOptions->setOptions(playLabels, playIds);
    const QSignalBlocker blocker(m_playPicker);
    const std::optional<QUuid> chosenPlay = m_bindings.selectedPlayId.value();
    m_playPicker->setCurrentIndex(chosenPlay ? m_playOptions->indexOf(chosenPlay)
                                             : (plays.isEmpty() ? -1 : 0));
}

void ProductionDiagramSlideSheet::refreshModeControls()
{
    const ProductionDiagramMode mode = m_bindings.mode.value();
    if (QAbstractButton* button = m_modeGroup->button(int(mode)))
        button->setChecked(true);
    m_modeControls->setCurrentIndex(mode == ProductionDiagramMode::animation ? 1 : 0);
    const std::optional<Play> play = m_catalog.selectedPlay();
    const int step = m_bindings.stepIndex.value();
    const int last = play ? std::max(int(play->steps.size()) - 1, 0) : 0;
    m_stepLabel->setText(
        localizedAppFormat(QStringLiteral("production.paso.n.fmt"), {qint64(step) + 1}));
    m_stepDown->setEnabled(play.has_value() && step > 0);
    m_stepUp->setEnabled(play.has_value() && step < last);
    m_duration->refresh();
    m_speedButton->setText(localizedAppString(QStringLiteral("production.velocidad")) +
                           QStringLiteral("  ") +
                           diagramSlideSpeedLabel(m_bindings.playbackSpeed.value()));
}

void ProductionDiagramSlideSheet::showEvent(QShowEvent* event)
{
    ModalSheet::showEvent(event);
    loadCatalog();
}

void ProductionDiagramSlideSheet::hideEvent(QHideEvent* event)
{
    m_nameDebounce.stop();
    ModalSheet::hideEvent(event);
}

void ProductionDiagramSlideSheet::cancelFromKeyboard()
{
    if (m_onCancel)
        m_onCancel();
}
