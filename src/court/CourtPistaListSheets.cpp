#include "court/CourtPistaListSheets.h"

#include "court/CourtFontWeight.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The sheets' body: a stack from the top, 16 apart, inset 24, at least `minWidth` wide.
QVBoxLayout* addBody(ModalSheet* sheet, int minWidth, int minHeight = 0)
{
    auto* body = new QWidget(sheet);
    body->setMinimumWidth(minWidth);
    if (minHeight > 0)
        body->setMinimumHeight(minHeight);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(16);
    stack->setAlignment(Qt::AlignTop);
    sheet->layout()->addWidget(body);
    return stack;
}

// The button row of both sheets: Cancel, space, the confirm button. Each press calls its action
// once; a disabled confirm button calls nothing.
ModalFooter* makeFooter(QWidget* parent, const QString& confirmTitle, bool confirmEnabled,
                        std::function<void()> onCancel, std::function<void()> onConfirm)
{
    ModalFooterConfig config;
    config.cancelTitle = QStringLiteral("app.cancelar");
    config.onCancel = std::move(onCancel);
    config.primaryTitle = confirmTitle;
    config.primaryDisabled = !confirmEnabled;
    config.onPrimary = std::move(onConfirm);
    return new ModalFooter(config, parent);
}

} // namespace

CourtPistaAppendSheetTexts
CourtPistaAppendSheetTexts::make(const QString& listName,
                                 const CourtPistaAppendMarksSummary& summary)
{
    CourtPistaAppendSheetTexts texts;
    texts.destination = localizedAppFormat(QStringLiteral("court.destino.fmt"), {listName});
    texts.totalLine = localizedAppFormat(QStringLiteral("court.n.marcas.filtro.actual.fmt"),
                                         {summary.totalCount});
    if (summary.withCourtCoordinateCount > 0)
        texts.withCoordinateLine = localizedAppFormat(QStringLiteral("court.n.con.coordenada.fmt"),
                                                      {summary.withCourtCoordinateCount});
    if (summary.withoutCourtCoordinateCount > 0)
        texts.withoutCoordinateLine = localizedAppFormat(
            QStringLiteral("court.n.sin.coordenada.fmt"), {summary.withoutCourtCoordinateCount});
    if (summary.alreadyInListCount > 0)
        texts.newAndPresentLine =
            localizedAppFormat(QStringLiteral("court.n.nuevas.ya.en.lista.fmt"),
                               {summary.newToListCount, summary.alreadyInListCount});
    if (summary.newToListCount == 0) {
        texts.allPresentLine = localizedAppString(
            QStringLiteral("court.todas.las.marcas.del.filtro.ya.estan.en.esta.lis"));
        texts.confirmTitle = localizedAppString(QStringLiteral("court.anadir.marcas"));
    } else if (summary.newToListCount == summary.totalCount) {
        texts.confirmTitle = localizedAppFormat(QStringLiteral("court.anadir.n.marcas.fmt"),
                                                {summary.newToListCount});
    } else {
        texts.confirmTitle = localizedAppFormat(QStringLiteral("court.anadir.n.marcas.nuevas.fmt"),
                                                {summary.newToListCount});
    }
    texts.confirmEnabled = summary.newToListCount > 0;
    return texts;
}

CourtPistaAppendMarksConfirmSheet::CourtPistaAppendMarksConfirmSheet(
    const QString& listName, const CourtPistaAppendMarksSummary& summary,
    std::function<void()> onCancel, std::function<void()> onConfirm, QWidget* parent)
    : ModalSheet(parent), m_onCancel(std::move(onCancel)), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("courtAppendMarksSheet"));
    const CourtPistaAppendSheetTexts texts = CourtPistaAppendSheetTexts::make(listName, summary);
    QVBoxLayout* stack = addBody(this, 440, 120);
    const QColor primary = uiColor(UiColor::primary, palette());
    const QColor secondary = uiColor(UiColor::secondary, palette());
    stack->addWidget(
        makeStyledLabel(localizedAppString(QStringLiteral("court.anadir.marcas.a.la.lista")),
                        uiFont(UiTextStyle::headline), primary, false, this));
    stack->addWidget(makeStyledLabel(texts.destination, uiFont(UiTextStyle::subheadline), secondary,
                                     true, this));

    auto* counts = new QVBoxLayout;
    counts->setSpacing(8);
    auto addLine = [&](QVBoxLayout* to, const QString& text, const QFont& font,
                       const QColor& colour) {
        if (text.isEmpty())
            return;
        QLabel* line = makeStyledLabel(text, font, colour, true, this);
        to->addWidget(line);
        m_lines.append(line);
    };
    const QFont callout = uiFont(UiTextStyle::callout);
    addLine(counts, texts.totalLine, courtWeightedFont(callout, QFont::DemiBold), primary);
    addLine(counts, texts.withCoordinateLine, callout, primary);
    addLine(counts, texts.withoutCoordinateLine, callout, secondary);
    addLine(counts, texts.newAndPresentLine, callout, secondary);
    stack->addLayout(counts);
    addLine(stack, texts.allPresentLine, callout, secondary);

    m_footer = makeFooter(
        this, texts.confirmTitle, texts.confirmEnabled,
        [this] {
            if (m_onCancel)
                m_onCancel();
        },
        [this] {
            if (m_onConfirm)
                m_onConfirm();
        });
    stack->addWidget(m_footer);
}

QStringList CourtPistaAppendMarksConfirmSheet::shownLines() const
{
    QStringList lines;
    for (const QLabel* line : m_lines)
        lines.append(line->text());
    return lines;
}

void CourtPistaAppendMarksConfirmSheet::cancelFromKeyboard()
{
    if (m_onCancel)
        m_onCancel();
}

CourtPistaNewListValidation CourtPistaNewListValidation::of(const QString& listName, int markCount,
                                                            const QStringList& existingListNames)
{
    CourtPistaNewListValidation result;
    result.trimmedName = listName.trimmed();
    result.isDuplicateName =
        !result.trimmedName.isEmpty() && existingListNames.contains(result.trimmedName);
    result.canCreate = markCount >= 1 && !result.trimmedName.isEmpty() && !result.isDuplicateName;
    return result;
}

CourtPistaNewListSheet::CourtPistaNewListSheet(
    const QString& listName, int markCount, const QStringList& existingListNames,
    const QString& detailText, std::function<void(const QString&)> onListNameChanged,
    std::function<void()> onCancel, std::function<void()> onCreate, QWidget* parent)
    : ModalSheet(parent), m_markCount(markCount), m_existingListNames(existingListNames),
      m_onListNameChanged(std::move(onListNameChanged)), m_onCancel(std::move(onCancel)),
      m_onCreate(std::move(onCreate))
{
    setObjectName(QStringLiteral("courtNewListSheet"));
    QVBoxLayout* stack = addBody(this, 360);
    stack->addWidget(makeStyledLabel(
        localizedAppString(QStringLiteral("court.nueva.lista.desde.el.filtro.de.pista")),
        uiFont(UiTextStyle::headline), uiColor(UiColor::primary, palette()), false, this));
    m_field = new QLineEdit(listName, this);
    m_field->setObjectName(QStringLiteral("courtNewListName"));
    m_field->setPlaceholderText(localizedAppString(QStringLiteral("court.nombre")));
    m_field->setAccessibleName(m_field->placeholderText());
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_onListNameChanged)
            m_onListNameChanged(text);
        refresh();
    });
    m_field->installEventFilter(this);
    stack->addWidget(m_field);
    m_warning = makeStyledLabel(
        localizedAppString(QStringLiteral("court.ya.existe.una.lista.con.ese.nombre")),
        uiFont(UiTextStyle::caption), uiSystemOrange(), true, this);
    m_warning->setObjectName(QStringLiteral("courtNewListDuplicate"));
    stack->addWidget(m_warning);
    stack->addWidget(makeStyledLabel(detailText, uiFont(UiTextStyle::callout),
                                     uiColor(UiColor::secondary, palette()), true, this));
    m_footer = makeFooter(
        this, localizedAppString(QStringLiteral("court.crear")), false,
        [this] {
            if (m_onCancel)
                m_onCancel();
        },
        [this] {
            if (validation().canCreate && m_onCreate)
                m_onCreate();
        });
    stack->addWidget(m_footer);
    focusAfterShowing(m_field);
    refresh();
}

CourtPistaNewListValidation CourtPistaNewListSheet::validation() const
{
    return CourtPistaNewListValidation::of(m_field->text(), m_markCount, m_existingListNames);
}

void CourtPistaNewListSheet::refresh()
{
    const CourtPistaNewListValidation state = validation();
    m_warning->setVisible(state.isDuplicateName);
    m_footer->setPrimaryDisabled(!state.canCreate);
}

bool CourtPistaNewListSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Return in the name field ends the edit; it must not reach the sheet's default Create button.
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int pressed = static_cast<QKeyEvent*>(event)->key();
        if (pressed == Qt::Key_Return || pressed == Qt::Key_Enter) {
            m_field->deselect();
            return true;
        }
    }
    return ModalSheet::eventFilter(watched, event);
}

void CourtPistaNewListSheet::cancelFromKeyboard()
{
    if (m_onCancel)
        m_onCancel();
}

QString courtNewListDetailText(int markCount)
{
    return localizedAppFormat("court.se.anadiran.n.marcas.en.orden.fmt", {qint64(markCount)});
}
