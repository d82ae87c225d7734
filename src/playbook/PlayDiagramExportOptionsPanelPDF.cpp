#include "playbook/PlayDiagramExportOptionsPanelPDF.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlayDiagramExportOptionsPanelParts.h"
#include "playbook/PlayDiagramExportOptionsPanelTexts.h"
#include "ui/BrandingViews.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Settings = PlayDiagramPDFExportSettings;

QComboBox* makePicker(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* picker = new QComboBox(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setAccessibleName(accessibleName);
    return picker;
}

// A menu picker with its title beside it.
QWidget* labelledPicker(QWidget* parent, const char* key, QComboBox* picker)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = new QLabel(localizedAppString(key), row);
    label->setFont(uiFont(UiTextStyle::subheadline));
    label->setBuddy(picker);
    layout->addWidget(label);
    layout->addWidget(picker, 1);
    return row;
}

void selectData(QComboBox* picker, int value)
{
    const QSignalBlocker blocker(picker);
    picker->setCurrentIndex(picker->findData(value));
}

void setChecked(QCheckBox* box, bool on)
{
    const QSignalBlocker blocker(box);
    box->setChecked(on);
}

void setFieldText(QLineEdit* field, const QString& value)
{
    if (field->text() == value)
        return;
    const QSignalBlocker blocker(field);
    field->setText(value);
}

bool crestIsStored()
{
    const QuillmereCrestImages& images = quillmereCrestImages();
    return images.storedCrest && images.storedCrest().has_value();
}

// The toggles whose values a one-step-per-page layout does not use.
constexpr bool Settings::*kBreakRules[] = {
    &Settings::startEachPlayOnNewRow,    &Settings::startEachPlayOnNewPage,
    &Settings::avoidPlayLineBreak,       &Settings::avoidPlayPageBreak,
    &Settings::startEachSectionOnNewRow, &Settings::startEachSectionOnNewPage};

} // namespace

PlayDiagramPDFOptionsSections::PlayDiagramPDFOptionsSections(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("pdfOptionsSections"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    PlayDiagramExportDisclosure* print = addSection("diagram.ajustes.de.impresion", 6);
    m_preset = makePicker(print, "pdf.preset", localizedAppString("diagram.preset"));
    for (PlayDiagramPDFExportPreset preset : allPlayDiagramPDFExportPresets())
        m_preset->addItem(pdfPresetTitle(preset), int(preset));
    connect(m_preset, &QComboBox::currentIndexChanged, this, [this] {
        if (m_actions.onPreset)
            m_actions.onPreset(PlayDiagramPDFExportPreset(m_preset->currentData().toInt()));
    });
    print->contentLayout()->addWidget(labelledPicker(print, "diagram.preset", m_preset));

    buildPageSection();
    buildPlaySection();
    buildDesignSection();
    buildIncludedPagesSection();

    m_summary = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                uiColor(UiColor::secondary), true, this);
    m_summary->setObjectName(QStringLiteral("pdfSummaryLine"));
    m_summary->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(m_summary);
    refresh();
}

PlayDiagramExportDisclosure* PlayDiagramPDFOptionsSections::addSection(const char* titleKey,
                                                                       int spacing)
{
    auto* section = new PlayDiagramExportDisclosure(
        QString::fromLatin1(titleKey), PlayDiagramExportDisclosure::Look::subsection, spacing,
        this);
    section->setObjectName(QStringLiteral("pdfSection%1").arg(m_sections.size()));
    static_cast<QVBoxLayout*>(layout())->addWidget(section);
    m_sections.append(section);
    return section;
}

QCheckBox* PlayDiagramPDFOptionsSections::addToggle(QWidget* section, const char* key,
                                                    const char* name, bool Settings::*field)
{
    auto* box = new QCheckBox(localizedAppString(key), section);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(uiFont(UiTextStyle::subheadline));
    connect(box, &QCheckBox::toggled, this,
            [this, field](bool on) { edit([&](Settings& settings) { settings.*field = on; }); });
    static_cast<PlayDiagramExportDisclosure*>(section)->contentLayout()->addWidget(box);
    m_toggles.append({field, box});
    return box;
}

QComboBox* PlayDiagramPDFOptionsSections::addIntPicker(QWidget* owner, const char* name,
                                                       int Settings::*field, int last)
{
    auto* picker = new QComboBox(owner);
    picker->setObjectName(QString::fromLatin1(name));
    for (int value = 1; value <= last; ++value)
        picker->addItem(QString::number(value), value);
    connect(picker, &QComboBox::currentIndexChanged, this, [this, picker, field] {
        const int value = picker->currentData().toInt();
        edit([&](Settings& settings) { settings.*field = value; });
    });
    m_counts.append({field, picker});
    return picker;
}

void PlayDiagramPDFOptionsSections::buildPageSection()
{
    PlayDiagramExportDisclosure* page = addSection("diagram.opciones.de.pagina", 8);
    QVBoxLayout* rows = page->contentLayout();
    m_titleMode = makePicker(page, "pdf.pageTitleMode", localizedAppString("diagram.titulo"));
    for (PlayDiagramPDFPageTitleMode mode : allPlayDiagramPDFPageTitleModes())
        m_titleMode->addItem(pdfPageTitleModeTitle(mode), int(mode));
    connect(m_titleMode, &QComboBox::currentIndexChanged, this, [this] {
        const auto mode = PlayDiagramPDFPageTitleMode(m_titleMode->currentData().toInt());
        edit([&](Settings& settings) { settings.pageTitleMode = mode; });
    });
    rows->addWidget(labelledPicker(page, "diagram.titulo", m_titleMode));
    const auto textField = [&](const char* name, const char* placeholder) {
        auto* field = new QLineEdit(page);
        field->setObjectName(QString::fromLatin1(name));
        field->setPlaceholderText(localizedAppString(placeholder));
        field->setAccessibleName(localizedAppString(placeholder));
        rows->addWidget(field);
        return field;
    };
    m_customTitle = textField("pdf.customPageTitle", "diagram.titulo.personalizado");
    connect(m_customTitle, &QLineEdit::textEdited, this, [this](const QString& value) {
        edit([&](Settings& settings) { settings.customPageTitle = value; });
    });
    m_subtitle = textField("pdf.pageSubtitleText", "diagram.subtitulo.opcional");
    connect(m_subtitle, &QLineEdit::textEdited, this, [this](const QString& value) {
        edit([&](Settings& settings) { settings.pageSubtitleText = value; });
    });
    addToggle(page, "diagram.numeracion.de.pagina", "pdf.includePageNumbers",
              &Settings::includePageNumbers);
    m_numberPosition = makePicker(page, "pdf.pageNumberPosition",
                                  localizedAppString("diagram.posicion.del.numero"));
    for (PlayDiagramPDFPageNumberPosition position : allPlayDiagramPDFPageNumberPositions())
        m_numberPosition->addItem(pdfPageNumberPositionTitle(position), int(position));
    connect(m_numberPosition, &QComboBox::currentIndexChanged, this, [this] {
        const auto position =
            PlayDiagramPDFPageNumberPosition(m_numberPosition->currentData().toInt());
        edit([&](Settings& settings) { settings.pageNumberPosition = position; });
    });
    auto* positionRow = labelledPicker(page, "diagram.posicion.del.numero", m_numberPosition);
    positionRow->setObjectName(QStringLiteral("pdfNumberPositionRow"));
    rows->addWidget(positionRow);

    auto* logoBlock = new QWidget(page);
    auto* logoColumn = new QVBoxLayout(logoBlock);
    logoColumn->setContentsMargins(0, 0, 0, 0);
    logoColumn->setSpacing(6);
    auto* logoRow = new QHBoxLayout;
    logoRow->setSpacing(8);
    m_logo = new QLineEdit(logoBlock);
    m_logo->setObjectName(QStringLiteral("pdf.teamLogoPath"));
    m_logo->setPlaceholderText(localizedAppString("diagram.logo.equipo.opcional"));
    m_logo->setAccessibleName(localizedAppString("diagram.logo.equipo.opcional"));
    connect(m_logo, &QLineEdit::textEdited, this, [this](const QString& value) {
        Settings settings = m_actions.settings.value();
        settings.teamLogoPath = value;
        if (m_actions.onLogoTyped)
            m_actions.onLogoTyped(settings);
    });
    logoRow->addWidget(m_logo, 1);
    m_browse = new QPushButton(localizedAppString("diagram.navegar"), logoBlock);
    m_browse->setObjectName(QStringLiteral("pdfBrowseLogo"));
    applyButtonLook(m_browse, UiButtonLook::bordered);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        if (m_actions.onBrowseLogo)
            m_actions.onBrowseLogo();
    });
    logoRow->addWidget(m_browse);
    logoColumn->addLayout(logoRow);
    m_logoHint = makeStyledLabel(QString(), uiFont(UiTextStyle::caption2),
                                 uiColor(UiColor::secondary), true, logoBlock);
    m_logoHint->setObjectName(QStringLiteral("pdfLogoHint"));
    logoColumn->addWidget(m_logoHint);
    rows->addWidget(logoBlock);
}

void PlayDiagramPDFOptionsSections::buildPlaySection()
{
    PlayDiagramExportDisclosure* play = addSection("diagram.opciones.de.jugada", 8);
    auto* grid = new QWidget(play);
    auto* gridRow = new QHBoxLayout(grid);
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->setSpacing(12);
    const auto countColumn = [&](const char* key, const char* name, int Settings::*field,
                                 int last) {
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* caption = new QLabel(localizedAppString(key), grid);
        caption->setFont(uiFont(UiTextStyle::caption));
        column->addWidget(caption);
        QComboBox* picker = addIntPicker(grid, name, field, last);
        picker->setAccessibleName(localizedAppString(key));
        column->addWidget(picker);
        gridRow->addLayout(column);
    };
    countColumn("diagram.cuadros.por.fila", "pdf.stepsPerRow", &Settings::stepsPerRow, 4);
    countColumn("diagram.filas.por.pagina", "pdf.rowsPerPage", &Settings::rowsPerPage, 6);
    gridRow->addStretch(1);
    play->contentLayout()->addWidget(grid);
    addToggle(play, "diagram.etiqueta.de.jugada", "pdf.includePlayLabels",
              &Settings::includePlayLabels);
    addToggle(play, "diagram.etiqueta.de.cuadro", "pdf.includeFrameLabels",
              &Settings::includeFrameLabels);
    addToggle(play, "diagram.incluir.notas.de.la.jugada", "pdf.includePlayNotes",
              &Settings::includePlayNotes);
    addToggle(play, "diagram.jaula.de.diagramas.rejilla", "pdf.includeDiagramFrames",
              &Settings::includeDiagramFrames);
}

void PlayDiagramPDFOptionsSections::buildDesignSection()
{
    PlayDiagramExportDisclosure* design = addSection("diagram.opciones.de.diseno", 8);
    m_ballStyle = makePicker(design, "pdf.ballStyle", localizedAppString("diagram.balon"));
    for (PlayDiagramBallStyle style : allPlayDiagramBallStyles())
        m_ballStyle->addItem(pdfBallStyleTitle(style), int(style));
    connect(m_ballStyle, &QComboBox::currentIndexChanged, this, [this] {
        const auto style = PlayDiagramBallStyle(m_ballStyle->currentData().toInt());
        edit([&](Settings& settings) { settings.ballStyle = style; });
    });
    design->contentLayout()->addWidget(labelledPicker(design, "diagram.balon", m_ballStyle));
    addToggle(design, "diagram.empezar.cada.jugada.en.una.fila.nueva",
              "pdf.startEachPlayOnNewRow", &Settings::startEachPlayOnNewRow);
    addToggle(design, "diagram.empezar.cada.jugada.en.una.pagina.nueva",
              "pdf.startEachPlayOnNewPage", &Settings::startEachPlayOnNewPage);
    addToggle(design, "diagram.evitar.jugadas.en.un.salto.de.fila", "pdf.avoidPlayLineBreak",
              &Settings::avoidPlayLineBreak);
    addToggle(design, "diagram.evitar.jugadas.en.un.salto.de.pagina", "pdf.avoidPlayPageBreak",
              &Settings::avoidPlayPageBreak);
    addToggle(design, "diagram.empezar.cada.seccion.en.una.fila.nueva",
              "pdf.startEachSectionOnNewRow", &Settings::startEachSectionOnNewRow);
    addToggle(design, "diagram.empezar.cada.seccion.en.una.pagina.nueva",
              "pdf.startEachSectionOnNewPage", &Settings::startEachSectionOnNewPage);
}

void PlayDiagramPDFOptionsSections::buildIncludedPagesSection()
{
    PlayDiagramExportDisclosure* pages = addSection("diagram.incluir.paginas", 8);
    addToggle(pages, "diagram.incluir.portada", "pdf.includeCover", &Settings::includeCover);
    addToggle(pages, "diagram.incluir.indice.de.contenidos", "pdf.includeTableOfContents",
              &Settings::includeTableOfContents);
    m_tocNote = makeStyledLabel(
        localizedAppString("diagram.el.indice.se.incluye.en.la.portada.titulo.tabla."),
        uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true, pages);
    m_tocNote->setObjectName(QStringLiteral("pdfTableOfContentsNote"));
    pages->contentLayout()->addWidget(m_tocNote);
    addToggle(pages, "diagram.listar.jugadas.en.el.indice", "pdf.includePlaysInTableOfContents",
              &Settings::includePlaysInTableOfContents);
}

void PlayDiagramPDFOptionsSections::edit(const std::function<void(Settings&)>& change)
{
    Settings settings = m_actions.settings.value();
    change(settings);
    if (m_actions.onEdit)
        m_actions.onEdit(settings);
}

void PlayDiagramPDFOptionsSections::expandAll()
{
    for (PlayDiagramExportDisclosure* section : m_sections)
        section->setExpanded(true);
}

QCheckBox* PlayDiagramPDFOptionsSections::toggle(bool Settings::*field) const
{
    for (const Toggle& toggle : m_toggles) {
        if (toggle.field == field)
            return toggle.box;
    }
    return nullptr;
}

QList<QCheckBox*> PlayDiagramPDFOptionsSections::breakRuleToggles() const
{
    QList<QCheckBox*> boxes;
    for (bool Settings::*field : kBreakRules)
        boxes.append(toggle(field));
    return boxes;
}

void PlayDiagramPDFOptionsSections::refresh()
{
    const Settings settings = m_actions.settings.value();
    selectData(m_preset, int(settings.preset));
    selectData(m_titleMode, int(settings.pageTitleMode));
    selectData(m_numberPosition, int(settings.pageNumberPosition));
    selectData(m_ballStyle, int(settings.ballStyle));
    for (const auto& [field, picker] : m_counts)
        selectData(picker, settings.*field);
    for (const Toggle& toggle : m_toggles)
        setChecked(toggle.box, settings.*(toggle.field));
    setFieldText(m_customTitle, settings.customPageTitle);
    setFieldText(m_subtitle, settings.pageSubtitleText);
    setFieldText(m_logo, settings.teamLogoPath);

    m_customTitle->setVisible(settings.pageTitleMode == PlayDiagramPDFPageTitleMode::custom);
    m_numberPosition->parentWidget()->setVisible(settings.includePageNumbers);
    const bool oneStepPerPage = settings.stepsPerRow == 1 && settings.rowsPerPage == 1;
    for (QCheckBox* box : breakRuleToggles())
        box->setEnabled(!oneStepPerPage);
    toggle(&Settings::includePlayNotes)->setEnabled(settings.includePlayLabels);
    m_tocNote->setVisible(settings.includeTableOfContents);
    toggle(&Settings::includePlaysInTableOfContents)->setEnabled(settings.includeTableOfContents);
    m_logoHint->setText(crestIsStored()
                            ? localizedAppString("diagram.logo.vacio.usa.escudo.profile")
                            : localizedAppString("diagram.logo.vacio.usa.logo.quillmere"));
    m_summary->setText(localizedAppFormat(QStringLiteral("diagram.plantilla.lineas.negras.fmt"),
                                          {settings.summaryLines()}));
}
