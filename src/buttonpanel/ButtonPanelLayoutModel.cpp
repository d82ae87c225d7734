#include "buttonpanel/ButtonPanelLayoutModel.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

ButtonPanelLayoutModel::ButtonPanelLayoutModel(PersistenceManager& store, bool editingMode,
                                               const QString& currentLayoutName,
                                               EditingModeCallback onEditingModeChanged,
                                               LayoutChangedCallback onLayoutChanged,
                                               LayoutSavedCallback onLayoutSaved, QObject* parent)
    : QObject(parent), onEditingModeChanged(std::move(onEditingModeChanged)),
      onLayoutChanged(std::move(onLayoutChanged)), onLayoutSaved(std::move(onLayoutSaved)),
      m_store(store), m_editingMode(editingMode), m_currentLayoutName(currentLayoutName)
{
}

ButtonPanelLayoutModel::~ButtonPanelLayoutModel()
{
    m_destroying = true;
    ButtonPanelFileWriter::shared().flush();
}

void ButtonPanelLayoutModel::setButtons(const QList<ButtonDefinition>& buttons)
{
    m_buttons = buttons;
    emit buttonsChanged();
}

void ButtonPanelLayoutModel::setSelectedButtonIds(const QSet<QUuid>& ids)
{
    m_selectedButtonIds = ids;
    emit selectionChanged();
}

void ButtonPanelLayoutModel::setPrimarySelectedButtonId(const std::optional<QUuid>& id)
{
    m_primarySelectedButtonId = id;
    emit selectionChanged();
}

void ButtonPanelLayoutModel::setEditingMode(bool editingMode)
{
    m_editingMode = editingMode;
    emit editingModeChanged();
    if (!editingMode)
        ButtonPanelFileWriter::shared().flush(); // editing ended: the file is on disk
}

void ButtonPanelLayoutModel::setCurrentLayoutName(const QString& name)
{
    m_currentLayoutName = name;
    emit currentLayoutNameChanged();
}

void ButtonPanelLayoutModel::setShowingLayoutPicker(bool showing)
{
    m_showingLayoutPicker = showing;
    emit showingLayoutPickerChanged();
}

void ButtonPanelLayoutModel::setShowingBulkEditSheet(bool showing)
{
    m_showingBulkEditSheet = showing;
    emit showingBulkEditSheetChanged();
}

void ButtonPanelLayoutModel::setBulkEditDraftText(const QString& text)
{
    m_bulkEditDraftText = text;
    emit bulkEditDraftTextChanged();
}

void ButtonPanelLayoutModel::setMarquee(const std::optional<QPointF>& start,
                                        const std::optional<QPointF>& current, bool commandExtend)
{
    m_marqueeDragStart = start;
    m_marqueeDragCurrent = current;
    m_marqueeCommandExtend = commandExtend;
    emit marqueeChanged();
}

void ButtonPanelLayoutModel::setCanvasManipulatingButtonId(const std::optional<QUuid>& id)
{
    m_canvasManipulatingButtonId = id;
    emit canvasManipulatingButtonIdChanged();
}

void ButtonPanelLayoutModel::setCanvasSize(const QSizeF& size)
{
    m_canvasSize = size;
    emit canvasSizeChanged();
}

void ButtonPanelLayoutModel::setActiveAlignmentGuides(const QList<AlignmentGuideItem>& guides)
{
    m_activeAlignmentGuides = guides;
    emit activeAlignmentGuidesChanged();
}

void ButtonPanelLayoutModel::setPendingContextDeleteButtonId(const std::optional<QUuid>& id)
{
    m_pendingContextDeleteButtonId = id;
    emit pendingContextDeleteButtonIdChanged();
}

void ButtonPanelLayoutModel::requestCanvasFocus()
{
    ++m_focusCanvasToken;
    emit focusCanvasTokenChanged();
}

void ButtonPanelLayoutModel::republishButtons()
{
    if (!m_buttons.isEmpty())
        emit buttonsChanged();
}

QString ButtonPanelLayoutModel::deleteConfirmationMessage() const
{
    if (m_pendingContextDeleteButtonId) {
        const qsizetype index = indexOfButton(*m_pendingContextDeleteButtonId);
        if (index >= 0) {
            const QString title = m_buttons[index].title.trimmed();
            if (!title.isEmpty())
                return localizedAppFormat(
                    QStringLiteral("marking.eliminar.boton.confirm.nombre.fmt"), {title});
        }
    }
    return localizedAppString(QStringLiteral("marking.eliminar.boton.confirm.generico"));
}

qsizetype ButtonPanelLayoutModel::indexOfButton(const QUuid& id) const
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].id == id)
            return i;
    }
    return -1;
}

QList<qsizetype> ButtonPanelLayoutModel::selectedIndices() const
{
    QList<qsizetype> indices;
    if (m_selectedButtonIds.isEmpty())
        return indices;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (m_selectedButtonIds.contains(m_buttons[i].id))
            indices.append(i);
    }
    return indices;
}
