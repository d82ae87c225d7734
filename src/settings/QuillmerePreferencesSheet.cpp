#include "settings/QuillmerePreferencesSheet.h"

#include "export/OverlayStylePreviewView.h"
#include "platform/Localization.h"
#include "platform/Updater.h"
#include "settings/ExportPreferencesForm.h"
#include "settings/OverlayStyleEditorForm.h"
#include "settings/PreferencesLanguageSection.h"
#include "settings/PreferencesTeamSection.h"
#include "settings/QuillmereProfileSession.h"
#include "settings/SettingsCards.h"
#include "state/AppState.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <vector>

namespace {

OverlayStylePreviewView::Inputs previewInputs(const OverlayStyleSettings& settings)
{
    OverlayStylePreviewView::Inputs inputs;
    inputs.settings = settings;
    // Sample texts, the same in every language.
    inputs.categoryName = QStringLiteral("Transición ofensiva");
    inputs.descriptorNames = {QStringLiteral("Pick and roll"), QStringLiteral("Bandeja")};
    inputs.note = QStringLiteral("Buena lectura defensiva");
    inputs.fillsAvailableSpace = true;
    return inputs;
}

QWidget* makeAccountSection(QWidget* parent)
{
    ModalCardFrame* card = makeSettingsSectionCard(parent);
    card->setObjectName(QStringLiteral("accountSection"));
    auto* outer = new QVBoxLayout(card);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);
    auto* block = new QWidget(card);
    block->setObjectName(QStringLiteral("updatesBlock"));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(
        makeSettingsCaption(settingsText("preferences.updates.section"), true, false, block));
    layout->addWidget(
        makeSettingsCaption(settingsText("preferences.updates.hint"), false, true, block));
    auto* check = new QPushButton(settingsText("sparkle.check.for.updates"), block);
    check->setObjectName(QStringLiteral("checkForUpdatesButton"));
    applyButtonLook(check, UiButtonLook::bordered);
    // Asked each time the block is built; the answer is not watched.
    check->setEnabled(Updater::shared().canCheckForUpdates());
    QObject::connect(check, &QPushButton::clicked, check,
                     [] { Updater::shared().checkForUpdates(); });
    layout->addWidget(check, 0, Qt::AlignLeft);
    outer->addWidget(block);
    outer->addStretch(1);
    return card;
}

} // namespace

// --- Sidebar row ---------------------------------------------------------------------------------

QuillmerePreferencesSidebarRow::QuillmerePreferencesSidebarRow(QuillmerePreferencesSection section,
                                                               bool isSelected, QWidget* parent)
    : QAbstractButton(parent), m_section(section), m_selected(isSelected)
{
    setObjectName(QStringLiteral("preferencesSidebarRow_") + rawValue(section));
    setText(localizedAppString(preferencesSectionTitleKey(section)));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize QuillmerePreferencesSidebarRow::sizeHint() const
{
    const QFontMetrics metrics(uiFont(UiTextStyle::subheadline));
    const int line = std::max(metrics.height(), int(uiTextStylePixelSize(UiTextStyle::body)) + 4);
    return {10 + 20 + 10 + metrics.horizontalAdvance(text()) + 10, line + 14};
}

void QuillmerePreferencesSidebarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = uiColor(UiColor::accent);
    if (m_selected) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, uiColorWithOpacity(accent, 0.12));
    }
    const double iconSide = uiTextStylePixelSize(UiTextStyle::body);
    uiPaintSymbol(painter,
                  QRectF(10 + (20 - iconSide) / 2, (height() - iconSide) / 2, iconSide, iconSide),
                  preferencesSectionSymbol(m_section),
                  m_selected ? accent : uiColor(UiColor::secondary));
    painter.setFont(uiFont(UiTextStyle::subheadline));
    painter.setPen(m_selected ? uiColor(UiColor::primary) : uiColor(UiColor::secondary));
    painter.drawText(QRectF(40, 0, width() - 50, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
    if (hasFocus()) {
        painter.setPen(QPen(uiColorWithOpacity(accent, 0.6), 1, Qt::DotLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
}

// --- Sheet ---------------------------------------------------------------------------------------

QuillmerePreferencesSheet::QuillmerePreferencesSheet(const SettingsEnvironment& environment,
                                                     QWidget* parent)
    : ModalSheet(parent), m_env(environment)
{
    setObjectName(QStringLiteral("preferencesSheet"));
    reloadProfileFields();
    m_body = new SettingsSheetBody(*this, m_env.notifications, [this] { return makeBody(); });
    m_body->rebuild();
    connect(m_env.store, &AppState::overlayStyleSettingsChanged, this, [this] {
        if (OverlayStyleEditorForm* form = overlayForm())
            form->setSettings(m_env.store->overlayStyleSettings());
        if (OverlayStylePreviewView* preview = overlayPreview())
            preview->setInputs(previewInputs(m_env.store->overlayStyleSettings()));
    });
    connect(m_env.store, &AppState::exportPreferencesChanged, this, [this] {
        if (ExportPreferencesForm* form = exportForm())
            form->setPreferences(m_env.store->exportPreferences());
    });
}

QuillmerePreferencesSheet::~QuillmerePreferencesSheet()
{
    endTeamNameEdit();
    // The body goes while the sheet is whole: its name field's last focus-out calls into it.
    delete m_body->body();
}

QSize QuillmerePreferencesSheet::largestSize(const std::optional<QRect>& availableGeometry)
{
    if (!availableGeometry || availableGeometry->isEmpty())
        return {1152, 720};
    return {int(std::lround(availableGeometry->width() * 0.9)),
            int(std::lround(availableGeometry->height() * 0.9))};
}

QSize QuillmerePreferencesSheet::contentSize(int widthLimit)
{
    const QuillmereLanguagePreference language = m_env.language->preference();
    if (m_contentSize && m_contentSizeLanguage == language && m_contentSizeWidthLimit == widthLimit)
        return *m_contentSize;
    // Every section built once, unshown, so that the sheet keeps one size from section to
    // section; wrapped texts take more lines in a narrower column.
    std::vector<std::unique_ptr<QWidget>> bodies;
    {
        const QScopedValueRollback<QuillmerePreferencesSection> shown(m_selectedSection);
        for (QuillmerePreferencesSection section : preferencesSidebarSections()) {
            m_selectedSection = section;
            bodies.emplace_back(makeSectionBody());
        }
    }
    int width = 0;
    for (const auto& body : bodies)
        width = std::max(width, body->layout()->totalSizeHint().width());
    width = std::min(width, widthLimit);
    int height = 0;
    for (const auto& body : bodies) {
        const QLayout* layout = body->layout();
        height = std::max(height, layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                              : layout->totalSizeHint().height());
    }
    m_contentSize = QSize(width, height);
    m_contentSizeLanguage = language;
    m_contentSizeWidthLimit = widthLimit;
    return *m_contentSize;
}

void QuillmerePreferencesSheet::reloadProfileFields()
{
    ++m_profileReloads;
    m_teamName = m_env.profile->teamName();
    m_teamCrestImage = m_env.profile->storedCrestImage();
    m_teamCrestFileName = m_env.profile->crestOriginalName();
}

void QuillmerePreferencesSheet::selectSection(QuillmerePreferencesSection section)
{
    if (section == m_selectedSection)
        return;
    endTeamNameEdit();
    m_selectedSection = section;
    if (preferencesSectionReloadsProfile(section))
        reloadProfileFields();
    rebuild();
}

void QuillmerePreferencesSheet::closeSheet()
{
    endTeamNameEdit();
    m_env.store->setIsQuillmerePreferencesPresented(false);
    dismiss();
}

void QuillmerePreferencesSheet::rebuild()
{
    m_body->rebuild();
}

QWidget* QuillmerePreferencesSheet::makeBody()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize largest =
        largestSize(screen ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt);
    const QSize content = contentSize(largest.width());
    QWidget* body = makeSectionBody();
    body->setFixedSize(content.boundedTo(largest));
    return body;
}

QWidget* QuillmerePreferencesSheet::makeSectionBody()
{
    m_rows.clear();
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("preferencesBody"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    m_header = new ModalHeader(QStringLiteral("preferences.title"),
                               preferencesSectionSubtitleKey(m_selectedSection), body);
    layout->addWidget(m_header);
    auto* content = new QHBoxLayout;
    content->setSpacing(0);
    content->addWidget(makeSidebar(body));
    auto* divider = new QFrame(body);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    content->addWidget(divider);
    m_detail = makeSectionDetail(body);
    content->addWidget(m_detail, 1);
    layout->addLayout(content, 1);
    ModalFooterConfig footer;
    footer.cancelTitle = QStringLiteral("app.listo");
    footer.onCancel = [this] { closeSheet(); };
    footer.cancelOnlyTrailing = true;
    m_footer = new ModalFooter(footer, body);
    m_footer->cancelButton()->setObjectName(QStringLiteral("preferencesDoneButton"));
    // Done is the sheet's cancel action: Escape, not Return, presses it.
    m_footer->cancelButton()->setDefault(false);
    m_footer->cancelButton()->setAutoDefault(false);
    layout->addWidget(m_footer);
    setWindowTitle(localizedAppString(QStringLiteral("preferences.title")));
    return body;
}

QWidget* QuillmerePreferencesSheet::makeSidebar(QWidget* parent)
{
    auto* sidebar = new ModalCardFrame(12, parent);
    sidebar->setObjectName(QStringLiteral("preferencesSidebar"));
    sidebar->setBackground(uiColor(UiColor::controlBackground));
    sidebar->setFixedWidth(sidebarWidth);
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);
    for (QuillmerePreferencesSection section : preferencesSidebarSections()) {
        auto* row =
            new QuillmerePreferencesSidebarRow(section, section == m_selectedSection, sidebar);
        connect(row, &QAbstractButton::clicked, this, [this, section] { selectSection(section); });
        layout->addWidget(row);
        m_rows << row;
    }
    layout->addStretch(1);
    return sidebar;
}

QWidget* QuillmerePreferencesSheet::makeSectionDetail(QWidget* parent)
{
    auto* detail = new QWidget(parent);
    detail->setObjectName(QStringLiteral("preferencesSectionDetail"));
    auto* layout = new QVBoxLayout(detail);
    layout->setContentsMargins(20, 0, 0, 0);
    using S = QuillmerePreferencesSection;
    switch (m_selectedSection) {
    case S::account:
        layout->addWidget(makeAccountSection(detail), 1);
        break;
    case S::language:
        layout->addWidget(new PreferencesLanguageSection(*m_env.language, detail), 1);
        break;
    case S::team: {
        PreferencesTeamSection::Fields fields{m_teamName, m_teamCrestImage, m_teamCrestFileName,
                                              teamCrestSize};
        PreferencesTeamSection::Actions actions;
        actions.nameEdited = [this](const QString& text) { teamNameEdited(text); };
        actions.nameEditEnded = [this] {
            if (!m_body->isRebuilding())
                endTeamNameEdit();
        };
        actions.pickCrest = [this] { pickTeamCrest(); };
        actions.removeCrest = [this] { removeTeamCrest(); };
        layout->addWidget(new PreferencesTeamSection(fields, actions, detail), 1);
        break;
    }
    case S::overlay: {
        auto* row = new QHBoxLayout;
        row->setSpacing(20);
        AppState* store = m_env.store;
        auto* form = new OverlayStyleEditorForm(
            store->overlayStyleSettings(),
            [store](const OverlayStyleSettings& settings) {
                store->setOverlayStyleSettings(settings);
            },
            detail);
        form->setFixedWidth(overlayControlsWidth);
        row->addWidget(form, 0, Qt::AlignTop);
        auto* previewColumn = new QVBoxLayout;
        previewColumn->setSpacing(10);
        previewColumn->addWidget(
            makeSettingsCaption(settingsText("app.vista.previa"), true, false, detail));
        previewColumn->addWidget(
            new OverlayStylePreviewView(previewInputs(store->overlayStyleSettings()), detail), 1);
        row->addLayout(previewColumn, 1);
        layout->addLayout(row, 1);
        break;
    }
    case S::exportDefaults: {
        AppState* store = m_env.store;
        layout->addWidget(new ExportPreferencesForm(
                              store->exportPreferences(),
                              [store](const ExportPreferences& preferences) {
                                  store->setExportPreferences(preferences);
                              },
                              m_env.panels, detail),
                          1);
        break;
    }
    }
    return detail;
}

void QuillmerePreferencesSheet::teamNameEdited(const QString& text)
{
    if (!m_nameEditStart)
        m_nameEditStart = m_env.profile->teamName();
    m_teamName = text;
    m_env.profile->setTeamName(text);
}

// The play library follows the name once per edit, from the name stored when it began: a name
// passing through another team's name on its way must not carry that team's plays along.
void QuillmerePreferencesSheet::endTeamNameEdit()
{
    if (!m_nameEditStart)
        return;
    const QString before = *m_nameEditStart;
    m_nameEditStart.reset();
    if (m_env.catalog)
        m_env.catalog->syncProfileTeamName(before, m_env.profile->teamName());
}

void QuillmerePreferencesSheet::pickTeamCrest()
{
    if (!chooseAndSaveTeamCrest(m_env))
        return;
    m_teamCrestImage = m_env.profile->storedCrestImage();
    m_teamCrestFileName = m_env.profile->crestOriginalName();
    rebuild();
}

void QuillmerePreferencesSheet::removeTeamCrest()
{
    m_env.profile->removeStoredCrest();
    m_env.profile->forgetCrestOriginalName();
    m_teamCrestImage.reset();
    m_teamCrestFileName.reset();
    rebuild();
}

QuillmerePreferencesSidebarRow*
QuillmerePreferencesSheet::sidebarRow(QuillmerePreferencesSection section) const
{
    for (QuillmerePreferencesSidebarRow* row : m_rows) {
        if (row->section() == section)
            return row;
    }
    return nullptr;
}

PreferencesTeamSection* QuillmerePreferencesSheet::teamSection() const
{
    return m_detail ? m_detail->findChild<PreferencesTeamSection*>() : nullptr;
}

OverlayStyleEditorForm* QuillmerePreferencesSheet::overlayForm() const
{
    return m_detail ? m_detail->findChild<OverlayStyleEditorForm*>() : nullptr;
}

OverlayStylePreviewView* QuillmerePreferencesSheet::overlayPreview() const
{
    return m_detail ? m_detail->findChild<OverlayStylePreviewView*>() : nullptr;
}

ExportPreferencesForm* QuillmerePreferencesSheet::exportForm() const
{
    return m_detail ? m_detail->findChild<ExportPreferencesForm*>() : nullptr;
}

QPushButton* QuillmerePreferencesSheet::updatesButton() const
{
    return m_detail ? m_detail->findChild<QPushButton*>(QStringLiteral("checkForUpdatesButton"))
                    : nullptr;
}
