#include "diagram/editor/PlayDiagramStyledTextEditSheet.h"

#include "diagram/editor/PlayDiagramTextStylePanel.h"
#include "model/HexColor.h"
#include "model/PlayDiagramFonts.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr double previewPadding = 16.0;
// Beyond this the preview shows the beginning only; the whole text stays in the draft.
constexpr qsizetype previewCharacterLimit = 2000;

bool isConfirmKey(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && event->modifiers().testFlag(Qt::ControlModifier);
}

QString shownTitle(const QString& text)
{
    return isLocalizationKey(text) ? localizedAppString(text) : text;
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: palette(mid);"));
    return line;
}

Qt::Alignment horizontalAlignment(PlayDiagramTextAlignment alignment)
{
    switch (alignment) {
    case PlayDiagramTextAlignment::center:
        return Qt::AlignHCenter;
    case PlayDiagramTextAlignment::trailing:
        return Qt::AlignRight;
    case PlayDiagramTextAlignment::leading:
        break;
    }
    return Qt::AlignLeft;
}

// A plain background for a row of the sheet.
class FilledRow : public QWidget {
public:
    FilledRow(QColor fill, QWidget* parent) : QWidget(parent), m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_fill); }

private:
    QColor m_fill;
};

} // namespace

PlayDiagramTextPreview::PlayDiagramTextPreview(UiBinding<QString> text,
                                               UiBinding<PlayDiagramTextStyle> style,
                                               QString fallbackColorHex, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_style(std::move(style)),
      m_fallbackColorHex(std::move(fallbackColorHex))
{
    setObjectName(QStringLiteral("textPreview"));
    setMinimumHeight(72);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString PlayDiagramTextPreview::shownText() const
{
    return m_text.value().trimmed().left(previewCharacterLimit);
}

double PlayDiagramTextPreview::shownPointSize() const
{
    const double size = m_style.value().fontSize;
    return std::isfinite(size) ? std::clamp(size, 10.0, 400.0) : 10.0;
}

QColor PlayDiagramTextPreview::shownColor() const
{
    return colorFromHex(m_style.value().colorHex.value_or(m_fallbackColorHex));
}

QFont PlayDiagramTextPreview::shownFont() const
{
    const PlayDiagramTextStyle style = m_style.value();
    QFont font = playDiagramFont(shownPointSize(), style.fontWeight, style.fontDesign, 1.0);
    font.setItalic(style.isItalic);
    font.setUnderline(style.isUnderline);
    return font;
}

QSize PlayDiagramTextPreview::sizeHint() const
{
    const QString text = shownText();
    if (text.isEmpty())
        return {400, 72};
    const int width = std::max(100, this->width()) - int(2 * previewPadding);
    const QRect bounds = QFontMetrics(shownFont()).boundingRect(
        QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
    return {400, std::clamp(bounds.height() + int(2 * previewPadding), 72, 240)};
}

void PlayDiagramTextPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(box, palette().color(QPalette::Base));
    painter.setPen(QPen(uiColorWithOpacity(uiColor(UiColor::accent, palette()), 0.35), 1));
    painter.drawPath(box);
    painter.setClipPath(box);
    const QRectF inner = QRectF(rect()).adjusted(previewPadding, previewPadding, -previewPadding,
                                                 -previewPadding);
    const QString text = shownText();
    if (text.isEmpty()) {
        painter.setFont(uiFont(UiTextStyle::title3));
        painter.setPen(uiColor(UiColor::tertiary, palette()));
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                         localizedAppString(QStringLiteral("diagram.sin.texto")));
        return;
    }
    painter.setFont(shownFont());
    painter.setPen(shownColor());
    painter.drawText(inner,
                     int(horizontalAlignment(m_style.value().alignment) | Qt::AlignVCenter)
                         | Qt::TextWordWrap,
                     text);
}

PlayDiagramStyledTextEditSheet::PlayDiagramStyledTextEditSheet(
    const QString& title, const QString& deleteButtonTitle, UiBinding<QString> text,
    UiBinding<PlayDiagramTextStyle> style, const QString& fallbackColorHex,
    std::function<void()> onOK, std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), m_text(text), m_onOK(std::move(onOK)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("styledTextEditSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(shownTitle(title));
    setFixedWidth(520);

    auto* header = new QLabel(shownTitle(title), this);
    header->setObjectName(QStringLiteral("sheetTitle"));
    header->setFont(uiFont(UiTextStyle::headline));
    header->setContentsMargins(16, 14, 16, 10);

    auto* toolbarRow = new FilledRow(uiColor(UiColor::controlBackground, palette()), this);
    m_panel = new PlayDiagramTextStylePanel(style, fallbackColorHex, std::nullopt, true, true,
                                            toolbarRow);
    auto* toolbarLayout = new QVBoxLayout(toolbarRow);
    toolbarLayout->setContentsMargins(0, 0, 0, 0);
    toolbarLayout->addWidget(m_panel);

    auto* previewRow = new FilledRow(
        uiColorWithOpacity(uiColor(UiColor::controlBackground, palette()), 0.65), this);
    auto* previewCaption =
        new QLabel(localizedAppString(QStringLiteral("diagram.asi.se.vera")), previewRow);
    previewCaption->setFont(
        uiSystemFont(uiTextStylePixelSize(UiTextStyle::caption), UiFontWeight::semibold));
    uiApplyTextColor(previewCaption, uiColor(UiColor::secondary, palette()));
    m_preview = new PlayDiagramTextPreview(text, style, fallbackColorHex, previewRow);
    auto* previewLayout = new QVBoxLayout(previewRow);
    previewLayout->setContentsMargins(14, 14, 14, 14);
    previewLayout->setSpacing(8);
    previewLayout->addWidget(previewCaption);
    previewLayout->addWidget(m_preview);

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("sheetTextEditor"));
    m_editor->setAccessibleName(shownTitle(title));
    m_editor->setFont(uiFont(UiTextStyle::body));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setPlainText(text.value());
    m_editor->setContentsMargins(12, 12, 12, 12);
    m_editor->setMinimumHeight(110);
    m_editor->setMaximumHeight(160);
    m_editor->setTabChangesFocus(true);
    const auto redrawPreview = [this] {
        m_preview->setMinimumHeight(m_preview->sizeHint().height());
        m_preview->update();
    };
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this, redrawPreview] {
        m_text.write(m_editor->toPlainText());
        redrawPreview();
    });
    connect(m_panel, &PlayDiagramTextStylePanel::styleChanged, this, redrawPreview);
    redrawPreview();

    auto* buttonRow = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(14, 14, 14, 14);
    m_delete = new QPushButton(shownTitle(deleteButtonTitle), buttonRow);
    m_delete->setObjectName(QStringLiteral("sheetDeleteButton"));
    m_delete->setAutoDefault(false);
    m_delete->setStyleSheet(QStringLiteral("QPushButton { color: #FF3B30; }"));
    m_cancel = new QPushButton(localizedAppString(QStringLiteral("app.cancelar")), buttonRow);
    m_cancel->setObjectName(QStringLiteral("sheetCancelButton"));
    m_cancel->setAutoDefault(false);
    m_ok = new QPushButton(localizedAppString(QStringLiteral("app.ok")), buttonRow);
    m_ok->setObjectName(QStringLiteral("sheetOkButton"));
    m_ok->setDefault(true);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    connect(m_delete, &QPushButton::clicked, this, &PlayDiagramStyledTextEditSheet::deleteText);
    connect(m_cancel, &QPushButton::clicked, this, &PlayDiagramStyledTextEditSheet::reject);
    connect(m_ok, &QPushButton::clicked, this, &PlayDiagramStyledTextEditSheet::accept);
    // Return makes a new line in the editor; Ctrl+Return confirms from anywhere in the sheet.
    m_editor->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(separator(this));
    layout->addWidget(toolbarRow);
    layout->addWidget(separator(this));
    layout->addWidget(previewRow);
    layout->addWidget(separator(this));
    layout->addWidget(m_editor);
    layout->addWidget(separator(this));
    layout->addWidget(buttonRow);
}

void PlayDiagramStyledTextEditSheet::dismiss()
{
    m_dismissing = true;
    QDialog::done(QDialog::Rejected);
    m_dismissing = false;
}

void PlayDiagramStyledTextEditSheet::accept()
{
    if (m_onOK)
        m_onOK();
}

void PlayDiagramStyledTextEditSheet::reject()
{
    if (m_onCancel)
        m_onCancel();
}

void PlayDiagramStyledTextEditSheet::deleteText()
{
    m_text.write(QString());
    if (m_onOK)
        m_onOK();
}

bool PlayDiagramStyledTextEditSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress
        && isConfirmKey(static_cast<QKeyEvent*>(event))) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PlayDiagramStyledTextEditSheet::keyPressEvent(QKeyEvent* event)
{
    if (isConfirmKey(event)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PlayDiagramStyledTextEditSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // On the next turn, once the sheet is up.
    // Selected on the first showing only: what was typed since stays as it is.
    const bool selects = std::exchange(m_selectsTextOnShow, false);
    QTimer::singleShot(0, m_editor, [editor = m_editor, selects] {
        editor->setFocus(Qt::OtherFocusReason);
        if (selects)
            editor->selectAll();
        else
            editor->moveCursor(QTextCursor::End);
    });
}

void PlayDiagramStyledTextEditSheet::closeEvent(QCloseEvent* event)
{
    if (m_dismissing) {
        QDialog::closeEvent(event);
        return;
    }
    // A window close is Cancel; the host then dismisses the sheet.
    event->ignore();
    reject();
}
