#include "marking/MarkingTrimEditorModal.h"

#include "marking/MarkingActionClipsTable.h"
#include "marking/MarkingCourtPickerPresenter.h"
#include "marking/MarkingNoValueText.h"
#include "marking/MarkingTrimEditorStyleTransportBar.h"
#include "marking/MarkingTrimEditorStyleVideoBlock.h"
#include "marking/MarkingTrimModalCurationInfoSection.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "ui/TimelineRangeEditor.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QWidget* roundedBox(QWidget* parent, const QString& name, int alpha, int radius)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#%1 { background: rgba(255, 255, 255, %2); "
                                      "border-radius: %3px; }")
                           .arg(name)
                           .arg(alpha)
                           .arg(radius));
    return box;
}

QLabel* whiteLabel(const QString& text, const QFont& font, double opacity, QWidget* parent)
{
    return makeStyledLabel(text, font, QColor(255, 255, 255, qRound(255 * opacity)), false, parent);
}

QFont weighted(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

} // namespace

MarkingTrimEditorModal::MarkingTrimEditorModal(MarkingWorkspaceSession& session,
                                               MarkingViewModel& viewModel, AppState& store,
                                               Inputs inputs, QWidget* parent)
    : QWidget(parent), m_session(session), m_viewModel(viewModel), m_store(store),
      m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("trimEditorModal"));
    setMinimumSize(1180, 660);
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 32));
    dark.setColor(QPalette::AlternateBase, QColor(40, 40, 43));
    dark.setColor(QPalette::Button, QColor(58, 58, 62));
    dark.setColor(QPalette::ButtonText, Qt::white);
    setPalette(dark);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(22, 22, 22, 22);
    root->setSpacing(16);
    root->addWidget(makeMainColumn(), 1, Qt::AlignTop);
    root->addWidget(makeSideColumn(), 0);

    m_courtPicker =
        new MarkingCourtPickerPresenter(m_viewModel, this, [this] { return isVisible(); });

    auto* cancel = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
    cancel->setContext(Qt::WindowShortcut);
    connect(cancel, &QShortcut::activated, this, &MarkingTrimEditorModal::cancel);
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* save = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        save->setContext(Qt::WindowShortcut);
        connect(save, &QShortcut::activated, this, [this] {
            if (m_save->isEnabled())
                saveTrim();
        });
    }

    connect(&m_viewModel, &MarkingViewModel::selectedActionIndexChanged, this,
            &MarkingTrimEditorModal::handleSelectedActionChange);
    connect(&m_viewModel, &MarkingViewModel::actionsChanged, this, [this] {
        syncTableSelection();
        refreshHeader();
        refreshFooter();
        refreshMarksBox();
        refreshTitles();
    });
    connect(&m_viewModel, &MarkingViewModel::isEditingActionChanged, this,
            &MarkingTrimEditorModal::refreshFooter);
    connect(m_table, &MarkingActionClipsTable::selectionEdited, this,
            &MarkingTrimEditorModal::handleTableSelectionChange);
    // The panel in force changes: read its file again, once.
    connect(&m_store, &AppState::activeButtonLayoutNameChanged, this,
            &MarkingTrimEditorModal::reloadButtonLayout);
    connect(&m_store, &AppState::selectedButtonLayoutNameChanged, this,
            &MarkingTrimEditorModal::reloadButtonLayout);
    connect(&m_store, &AppState::categoriesChanged, this, &MarkingTrimEditorModal::refreshTitles);
    connect(&m_session.pickerSessionMemory(), &ButtonPanelPickerSessionMemory::usedSystemsChanged,
            this, &MarkingTrimEditorModal::refreshTitles);
    connect(&m_session.pickerSessionMemory(), &ButtonPanelPickerSessionMemory::playerRosterChanged,
            this, &MarkingTrimEditorModal::refreshTitles);

    refreshHeader();
    refreshTimeline();
    refreshFooter();
    refreshMarksBox();
}

MarkingTrimEditorModal::~MarkingTrimEditorModal()
{
    releasePlayer();
}

QWidget* MarkingTrimEditorModal::makeMainColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    header->setContentsMargins(0, 0, 0, 14);
    m_categoryHeader =
        whiteLabel(QString(), weighted(uiFont(UiTextStyle::title3), QFont::DemiBold), 1.0, column);
    m_categoryHeader->setObjectName(QStringLiteral("trimCategoryHeader"));
    m_descriptorsHeader = whiteLabel(QString(), uiFont(UiTextStyle::subheadline), 0.82, column);
    m_descriptorsHeader->setObjectName(QStringLiteral("trimDescriptorsHeader"));
    m_descriptorsHeader->setWordWrap(true);
    header->addWidget(m_categoryHeader);
    header->addWidget(m_descriptorsHeader);
    layout->addLayout(header);

    m_video = new MarkingTrimEditorStyleVideoBlock(m_session, m_store, nullptr, false, column);
    layout->addWidget(m_video);
    layout->addSpacing(12);

    m_transport = new MarkingTrimEditorStyleTransportBar(
        m_session, m_viewModel, m_store,
        {[this] { stepToPreviousMark(); }, [this] { stepToNextMark(); },
         [this] { m_session.toggleMute(m_store); }},
        true, column);
    layout->addWidget(m_transport);
    layout->addSpacing(12);
    layout->addWidget(makeTimelineBlock());
    layout->addStretch(1);
    layout->addSpacing(12);
    layout->addWidget(makeFooter());
    return column;
}

QWidget* MarkingTrimEditorModal::makeTimelineBlock()
{
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("trimTimelineBlock"));
    block->setAttribute(Qt::WA_StyledBackground);
    block->setStyleSheet(QStringLiteral(
        "QWidget#trimTimelineBlock { background: rgba(0, 0, 0, 153); border-radius: 12px; }"));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    const QFont clock = uiSystemFont(11, UiFontWeight::medium, true);
    m_inLabel = whiteLabel(QString(), clock, 0.9, block);
    m_inLabel->setObjectName(QStringLiteral("trimInLabel"));
    m_inLabel->setMinimumWidth(44);
    m_inLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_range = new TimelineRangeEditor(block);
    m_range->setObjectName(QStringLiteral("trimRangeEditor"));
    m_range->setFixedHeight(52);
    m_range->setMinimumGap(minimumGapMs);
    m_range->setCallbacks({[](double ms) { return formatClock(ms); },
                           [this](double ms) { setTrimStartMs(ms); },
                           [this](double ms) { setTrimEndMs(ms); }, [](bool) {},
                           [this](double ms) { scrubTrimPlayer(ms); }});
    m_outLabel = whiteLabel(QString(), clock, 0.9, block);
    m_outLabel->setObjectName(QStringLiteral("trimOutLabel"));
    m_outLabel->setMinimumWidth(44);
    m_outLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_inLabel);
    row->addWidget(m_range, 1);
    row->addWidget(m_outLabel);
    layout->addLayout(row);

    auto* zoomRow = new QHBoxLayout;
    zoomRow->addStretch(1);
    auto* zoom = roundedBox(block, QStringLiteral("trimZoomSwitch"), 20, 6);
    zoom->setFixedWidth(200);
    auto* zoomLayout = new QHBoxLayout(zoom);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    zoomLayout->setSpacing(0);
    m_clipZoom = new QPushButton(localizedAppString(QStringLiteral("marking.clip")), zoom);
    m_clipZoom->setObjectName(QStringLiteral("trimZoomClip"));
    m_fullZoom =
        new QPushButton(localizedAppString(QStringLiteral("marking.video.completo")), zoom);
    m_fullZoom->setObjectName(QStringLiteral("trimZoomFull"));
    for (QPushButton* button : {m_clipZoom, m_fullZoom}) {
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        zoomLayout->addWidget(button, 1);
    }
    connect(m_clipZoom, &QPushButton::clicked, this,
            [this] { setTimelineZoomMode(ZoomMode::clip); });
    connect(m_fullZoom, &QPushButton::clicked, this,
            [this] { setTimelineZoomMode(ZoomMode::full); });
    zoomRow->addWidget(zoom);
    layout->addLayout(zoomRow);
    return block;
}

QWidget* MarkingTrimEditorModal::makeFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    m_cancel = new QPushButton(localizedAppString(QStringLiteral("app.cancelar")), footer);
    m_cancel->setObjectName(QStringLiteral("trimCancel"));
    applyButtonLook(m_cancel, UiButtonLook::bordered);
    m_diagram = new QPushButton(localizedAppString(QStringLiteral("marking.diagrama")), footer);
    m_diagram->setObjectName(QStringLiteral("trimDiagram"));
    applyButtonLook(m_diagram, UiButtonLook::bordered);
    m_save = new QPushButton(localizedAppString(QStringLiteral("app.guardar")), footer);
    m_save->setObjectName(QStringLiteral("trimSave"));
    applyButtonLook(m_save, UiButtonLook::prominent);
    connect(m_cancel, &QPushButton::clicked, this, &MarkingTrimEditorModal::cancel);
    connect(m_diagram, &QPushButton::clicked, this, &MarkingTrimEditorModal::openDiagram);
    connect(m_save, &QPushButton::clicked, this, &MarkingTrimEditorModal::saveTrim);
    row->addWidget(m_cancel);
    row->addStretch(1);
    row->addWidget(m_diagram);
    row->addWidget(m_save);
    return footer;
}

QWidget* MarkingTrimEditorModal::makeSideColumn()
{
    auto* side = roundedBox(this, QStringLiteral("trimSideColumn"), 18, 12);
    side->setFixedWidth(536);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(whiteLabel(localizedAppString(QStringLiteral("marking.recorte")),
                                 uiFont(UiTextStyle::headline), 1.0, side));

    auto* info = roundedBox(side, QStringLiteral("trimInfoBox"), 15, 10);
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(10, 10, 10, 10);
    infoLayout->setSpacing(8);
    const QFont boxTitle = weighted(uiFont(UiTextStyle::subheadline), QFont::DemiBold);
    infoLayout->addWidget(whiteLabel(localizedAppString(QStringLiteral("marking.informacion")),
                                     boxTitle, 0.92, info));
    m_curation = new MarkingTrimModalCurationInfoSection(m_viewModel, m_session, m_store,
                                                         m_inputs.resolveSystem, info);
    infoLayout->addWidget(m_curation);
    layout->addWidget(info);

    auto* marks = roundedBox(side, QStringLiteral("trimMarksBox"), 13, 10);
    auto* marksLayout = new QVBoxLayout(marks);
    marksLayout->setContentsMargins(10, 10, 10, 10);
    marksLayout->setSpacing(8);
    marksLayout->addWidget(whiteLabel(localizedAppString(QStringLiteral("marking.tabla.de.marcas")),
                                      boxTitle, 0.92, marks));
    m_marksBody = new QStackedWidget(marks);
    QLabel* none = whiteLabel(localizedAppString(QStringLiteral("marking.sin.marcas")),
                              uiFont(UiTextStyle::body), 0.5, m_marksBody);
    none->setObjectName(QStringLiteral("trimNoMarks"));
    none->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_table = new MarkingActionClipsTable(m_viewModel, MarkingActionClipsTableKind::trimEditorModal,
                                          {}, m_marksBody);
    m_table->setMinimumHeight(220);
    m_table->setPalette(palette()); // dark like the editor, under the box's style sheet
    m_marksBody->addWidget(none);
    m_marksBody->addWidget(m_table);
    marksLayout->addWidget(m_marksBody, 1);
    layout->addWidget(marks, 1);
    return side;
}

void MarkingTrimEditorModal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !m_prepared)
        preparePlayer();
    m_courtPicker->update();
}

void MarkingTrimEditorModal::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Gone, by Save, Cancel, the close button or the editor closing itself.
    if (!event->spontaneous())
        releasePlayer();
}

// --- Drawing ----------------------------------------------------------------------------------

void MarkingTrimEditorModal::refreshHeader()
{
    const QString category = m_viewModel.selectedActionCategory().value_or(QString());
    m_categoryHeader->setText(category.isEmpty() ? noValueText : category);
    const QList<QString> descriptors = m_viewModel.selectedActionDescriptors();
    m_descriptorsHeader->setText(descriptors.isEmpty() ? noValueText
                                                       : descriptors.join(QStringLiteral(", ")));
}

void MarkingTrimEditorModal::refreshTimeline()
{
    m_range->setBounds({0.0, timelineEndMs()});
    const Range visible = visibleTimelineRange();
    m_range->setZoomedBounds({visible.lower, visible.upper});
    m_range->setRange(m_trimStartMs, m_trimEndMs);
    m_inLabel->setText(formatClock(m_trimStartMs));
    m_outLabel->setText(formatClock(m_trimEndMs));
    const auto styleZoom = [](QPushButton* button, bool current) {
        QFont font = uiFont(UiTextStyle::caption2);
        font.setWeight(current ? QFont::DemiBold : QFont::Normal);
        button->setFont(font);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: "
                           "6px; padding: 4px 8px; }")
                .arg(current ? QStringLiteral("white") : QStringLiteral("rgba(255,255,255,153)"),
                     current ? QStringLiteral("rgba(255,0,0,166)")
                             : QStringLiteral("transparent")));
    };
    styleZoom(m_clipZoom, m_zoomMode == ZoomMode::clip);
    styleZoom(m_fullZoom, m_zoomMode == ZoomMode::full);
}

void MarkingTrimEditorModal::refreshFooter()
{
    const bool editable = m_viewModel.isEditingSelectedAction();
    m_diagram->setEnabled(editable);
    m_save->setEnabled(editable);
}

void MarkingTrimEditorModal::refreshMarksBox()
{
    const qsizetype count = m_viewModel.actions().size();
    m_marksBody->setCurrentIndex(count == 0 ? 0 : 1);
    QList<qsizetype> rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        rows.append(i);
    m_table->setRowIndices(rows);
    m_table->setSelectedActionIndices(m_tableSelection);
}

void MarkingTrimEditorModal::refreshTitles()
{
    m_curation->setTitles(MarkingTrimModalCurationInfoSection::curationCategoryTitles(
                              m_store, m_session, m_layout, m_viewModel),
                          MarkingTrimModalCurationInfoSection::curationDescriptorTitles(
                              m_session, m_layout, m_viewModel));
}

void MarkingTrimEditorModal::reloadButtonLayout()
{
    m_layout = loadActiveButtonLayout();
    refreshTitles();
}
