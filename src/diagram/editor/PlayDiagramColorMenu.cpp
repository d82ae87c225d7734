#include "diagram/editor/PlayDiagramColorMenu.h"

#include "diagram/editor/PlayDiagramEditorTools.h"
#include "platform/Localization.h"
#include "ui/HexColorWell.h"
#include "ui/UiStyle.h"

#include <QLabel>
#include <QVBoxLayout>

PlayDiagramColorMenu::PlayDiagramColorMenu(PlayDiagramEditorState& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("colorMenu"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("colorMenuTitle"));
    m_title->setFont(
        uiSystemFont(uiTextStylePixelSize(UiTextStyle::caption), UiFontWeight::semibold));
    m_well = new HexColorWellView(QString(), this);
    m_well->setObjectName(QStringLiteral("colorMenuWell"));
    m_well->setFixedSize(44, 28);
    connect(m_well, &HexColorWellView::colorHexChanged, this, &PlayDiagramColorMenu::pickColor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_title);
    layout->addWidget(m_well, 0, Qt::AlignLeft);
    refresh();
}

void PlayDiagramColorMenu::refresh()
{
    m_title->setText(localizedAppString(m_editor.selectedElements.isEmpty()
                                            ? QStringLiteral("diagram.color.del.cuadro")
                                            : QStringLiteral("diagram.color.de.la.seleccion")));
    // A text that does not read shows black; nothing is written until the user picks.
    m_well->setColorHex(selectionColorHex(m_editor));
}

void PlayDiagramColorMenu::pickColor(const QString& colorHex)
{
    applyColorToSelection(m_editor, colorHex);
    refresh();
    emit edited();
}
