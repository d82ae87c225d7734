#include "FileSelectionFixture.h"

#include "support/CoachView.h"

#include "ui/BrandingViews.h"
#include "ui/KeyboardShortcutsPanel.h"
#include "ui/ModalConfirmSheet.h"
#include "ui/ModalNameEntrySheet.h"
#include "ui/RenameModal.h"
#include "ui/TimelineRangeEditor.h"
#include "ui/TransitionOverlays.h"
#include "ui/UiStyle.h"
#include "ui/UnifiedTimelineBar.h"

#include <QVBoxLayout>

#include <cmath>

// The shared views as a coach sees them: every text whole, no control over another, the right
// row selected. scripts/pictures keeps their pictures for a person to look at.
namespace {

void expectSeen(QWidget& widget, const QString& name)
{
    QApplication::processEvents();
    CoachView::expectSeenWhole(widget, name);
}

// The one row drawn as selected is the selected file's, and it is in view.
void expectSelectedRowShown(const FileSelectionModal& modal)
{
    ASSERT_TRUE(modal.selectedFile());
    const FileSelectionListView* list = modal.listView();
    const FileSelectionListModel* rows = list->listModel();
    QList<int> selected;
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->index(row).data(FileSelectionListModel::SelectedRole).toBool())
            selected.append(row);
    }
    const int expected = rows->rowOfPath(*modal.selectedFile());
    EXPECT_EQ(selected, QList<int>{expected});
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(rows->index(expected))));
}

class UiPictures : public FileSelectionFixture {
protected:
    void fillFolders()
    {
        for (const char* video : {"Jugadas.mp4", "Ajuste defensivo.mp4", "Partido 1 – Liga.mp4",
                                  "Partido 2.mp4", "Defensa zonal.mp4", "Entreno martes.mp4"})
            saveAnalysis(QString::fromUtf8(video));
        writeProduction("Scouting.pr", QStringLiteral("Scouting rival"));
        writeProduction("Resumen.pr", QStringLiteral("Resumen del partido"));
        writeProduction("Legacy_actions.pr", std::nullopt);
    }
};

} // namespace

TEST_F(UiPictures, FilePickerInBothLanguages)
{
    fillFolders();
    for (const char* language : {"english", "spanish"}) {
        UserDefaults::standard().setString(kLanguagePreferenceKey, language);
        FileSelectionCallbacks callbacks;
        callbacks.onNew = [] {};
        callbacks.onBrowseElsewhere = [] {};
        callbacks.onImportXML = [] {};
        callbacks.onImportCV = [] {};
        open(FileSelectionType::analysis, callbacks);
        modal->selectFile(modal->availableFiles().at(1));
        expectSelectedRowShown(*modal);
        expectSeen(*modal, QStringLiteral("file-picker-analyses-%1").arg(language));
        modal->setSearchText("zzz");
        expectSeen(*modal, QStringLiteral("file-picker-no-match-%1").arg(language));
        FileSelectionCallbacks productions;
        productions.onBrowseElsewhere = [] {};
        productions.onNewFromAnalysis = [] {};
        productions.onNewStandalone = [] {};
        productions.onMergeProductions = [] {};
        productions.onImportNAC = [] {};
        open(FileSelectionType::production, productions);
        expectSeen(*modal, QStringLiteral("file-picker-productions-%1").arg(language));
    }
}

TEST_F(UiPictures, Sheets)
{
    fillFolders();
    open(FileSelectionType::analysis);
    const QString file = modal->availableFiles().first();
    modal->requestRename(file);
    modal->renameSheet()->setText(modal->displayName(modal->availableFiles().at(2)));
    expectSeen(*modal->renameSheet(), "sheet-rename-taken-name");
    modal->renameSheet()->cancel();
    modal->requestDuplicate(file);
    expectSeen(*modal->duplicateSheet(), "sheet-duplicate");
    modal->duplicateSheet()->cancel();
    modal->requestDelete(file);
    expectSeen(*modal->deleteSheet(), "sheet-delete");
    modal->deleteSheet()->cancel();

    QuillmereTransitionLoadingOverlay overlay("production.cargando.archivos",
                                              QStringLiteral("production.preparando.la.lista.de."
                                                             "archivos"),
                                              &window);
    expectSeen(window, "transition-overlay");
}

TEST_F(UiPictures, TimelineBarAndRangeEditor)
{
    QWidget dark;
    dark.setAutoFillBackground(true);
    QPalette palette = dark.palette();
    palette.setColor(QPalette::Window, QColor(0x1c, 0x1c, 0x1e));
    dark.setPalette(palette);
    auto* column = new QVBoxLayout(&dark);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(24);
    auto* bar = new UnifiedTimelineBar(&dark);
    bar->setCurrentTimeText(QStringLiteral("03:27"));
    bar->setDurationText(QStringLiteral("41:08"));
    QList<double> markers;
    for (int i = 0; i < 40; ++i)
        markers << std::fmod(i * 0.137, 1.0);
    bar->setMarkers(markers);
    bar->setProgress(0.42);
    column->addWidget(bar);
    auto* editor = new TimelineRangeEditor(&dark);
    editor->setZoomedBounds({0, 60000});
    editor->setMinimumGap(500);
    editor->setRange(14000, 31000);
    editor->setCallbacks({[](double ms) {
                              const int seconds = int(ms / 1000);
                              return QStringLiteral("%1:%2")
                                  .arg(seconds / 60, 2, 10, QChar(u'0'))
                                  .arg(seconds % 60, 2, 10, QChar(u'0'));
                          },
                          {},
                          {},
                          {},
                          {}});
    editor->setMinimumHeight(90);
    column->addWidget(editor);
    auto* close = new TimelineRangeEditor(&dark);
    close->setZoomedBounds({0, 60000});
    close->setMinimumGap(500);
    close->setRange(30000, 31500);
    close->setMinimumHeight(90);
    column->addWidget(close);
    dark.resize(700, 280);
    dark.show();
    QTest::mouseMove(bar, QPoint(500, bar->height() / 2));
    expectSeen(dark, "timeline-bar-and-range-editor");
}

TEST_F(UiPictures, BrandMarkAndShortcuts)
{
    QWidget header;
    auto* row = new QVBoxLayout(&header);
    row->setContentsMargins(16, 16, 16, 16);
    row->addWidget(new QuillmereBrandMark(40, 24, 10, uiColor(UiColor::primary), &header));
    row->addWidget(new QuillmereBrandMark(24, 15, 8, uiColor(UiColor::primary), &header));
    header.show();
    expectSeen(header, "brand-mark");
    QuillmereLogoView logo(256);
    logo.show();
    expectSeen(logo, "logo");

    for (const char* language : {"english", "spanish"}) {
        UserDefaults::standard().setString(kLanguagePreferenceKey, language);
        QuillmereKeyboardShortcutsButton button(QuillmereShortcutsSurface::preview,
                                                QuillmereKeyboardShortcutsButton::Style::bordered,
                                                &window);
        button.show();
        button.setPresented(true);
        ASSERT_TRUE(button.popover());
        expectSeen(*button.popover(), QStringLiteral("shortcuts-popover-%1").arg(language));
        button.setPresented(false);
    }
}
