#include "playbook/PlaybookOutlineView.h"

#include "app/AppDiagramScreen.h"
#include "diagram/mode/CoreModeFixture.h"
#include "diagram/mode/DiagramModeView.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiSymbols.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

PlaybookExportSection deletionTestSection(const QString& name, const QList<Play>& plays)
{
    PlaybookExportSection section{QUuid::createUuid(), name, {}};
    for (const Play& play : plays)
        section.references.append({QUuid::createUuid(), play.id});
    return section;
}

QAction* deletionTestAction(QMenu& menu, const QString& name)
{
    for (QAction* action : menu.actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

} // namespace

// The organiser of the application's diagram screen over the real store, on a playbook of three
// blocks: "Grande" with a section of many references, "Vacío" with an empty section, "Uno" with
// one reference.
class PlaybookOutlineDeletionTest : public CoreModeTest {
protected:
    void open(int bigCount)
    {
        QList<Play> plays;
        for (int index = 0; index < bigCount; ++index) {
            Play play = makePlay(QStringLiteral("Jugada %1").arg(index + 1));
            play.steps.append(PlayStep::makeEmpty());
            plays.append(play);
        }
        saveLibraryWith(plays);
        PlaybookDocument playbook = PlaybookDocument::create(QStringLiteral("Rival"), Date{1000.0});
        playbook.exportOutline.chapters = {
            {QUuid::createUuid(),
             QStringLiteral("Grande"),
             std::nullopt,
             {},
             {deletionTestSection(QStringLiteral("Todas"), plays)}},
            {QUuid::createUuid(),
             QStringLiteral("Vacío"),
             std::nullopt,
             {},
             {deletionTestSection(QStringLiteral("Nada"), {})}},
            {QUuid::createUuid(),
             QStringLiteral("Uno"),
             std::nullopt,
             {},
             {deletionTestSection(QStringLiteral("Sola"), {plays.first()})}}};
        ASSERT_TRUE(store->savePlaybook(playbook));
        playbookId = playbook.id;

        screen = std::make_unique<DiagramModeView>(services(), appDiagramModeOperationsFactory());
        screen->resize(1400, 900);
        screen->show();
        QCoreApplication::processEvents();
        screen->controller().setWorkspaceMode(DiagramWorkspaceMode::organize);
        QCoreApplication::processEvents();
        view = screen->findChild<PlayDiagramOrganizeView*>();
        ASSERT_NE(view, nullptr);
        settle();
        before = bytesOf(playbookPath(playbookId));
        ASSERT_FALSE(before.isEmpty());
    }

    // The organiser's half-second save has run and reached the disk.
    void settle()
    {
        QCoreApplication::processEvents();
        time.advance(500);
        QCoreApplication::processEvents();
        store->waitForPlaybookWrites();
    }

    void selectBlock(int row)
    {
        view->blockList()->item(row)->setSelected(true);
        QCoreApplication::processEvents();
    }

    // Chooses «Eliminar» on the block or on its first section.
    void chooseDelete(bool section, int block)
    {
        selectBlock(block);
        std::unique_ptr<QMenu> menu(section ? view->sectionTree()->makeSectionMenu(0, nullptr)
                                            : view->makeBlockMenu(block, nullptr));
        QAction* remove =
            deletionTestAction(*menu, section ? QStringLiteral("organizeDeleteSection")
                                              : QStringLiteral("organizeDeleteBlock"));
        ASSERT_NE(remove, nullptr);
        remove->trigger();
        QCoreApplication::processEvents();
    }

    QMessageBox* question() const
    {
        return view->findChild<QMessageBox*>(QStringLiteral("organizeDeleteConfirmation"));
    }

    QAbstractButton* destructiveButton(QMessageBox* box) const
    {
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::DestructiveRole)
                return button;
        }
        return nullptr;
    }

    PlaybookDocument written() const { return onDisk(playbookId); }
    void expectAskedFirst(int references, bool section, int block);

    QUuid playbookId;
    QByteArray before;
    std::unique_ptr<DiagramModeView> screen;
    PlayDiagramOrganizeView* view = nullptr;
};

// A block or a section that holds references asks first, naming how many; Escape leaves the
// file as it was, «Eliminar» then deletes it on disk.
void PlaybookOutlineDeletionTest::expectAskedFirst(int references, bool section, int block)
{
    const QString name =
        section ? (block == 2 ? "Sola" : "Todas") : (block == 2 ? "Uno" : "Grande");
    chooseDelete(section, block);
    QMessageBox* box = question();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->informativeText(),
              localizedAppFormat(QStringLiteral("diagram.contiene.n.referencias.fmt"),
                                 {qint64(references)}));
    EXPECT_TRUE(box->text().contains(name)) << box->text().toStdString();
    ASSERT_NE(destructiveButton(box), nullptr);
    ASSERT_NE(box->escapeButton(), nullptr);
    EXPECT_NE(box->escapeButton(), destructiveButton(box));
    QTest::keyClick(box, Qt::Key_Escape);
    settle();
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(bytesOf(playbookPath(playbookId)), before);

    chooseDelete(section, block);
    ASSERT_NE(question(), nullptr);
    QTest::mouseClick(destructiveButton(question()), Qt::LeftButton);
    settle();
    QStringList left;
    for (const PlaybookExportChapter& chapter : written().exportOutline.chapters) {
        left.append(chapter.name);
        for (const PlaybookExportSection& kept : chapter.sections)
            left.append(kept.name);
    }
    EXPECT_FALSE(left.contains(name)) << left.join(", ").toStdString();
    EXPECT_EQ(left.size(), section ? 5 : 4);
}

TEST_F(PlaybookOutlineDeletionTest, ABlockOfEightyReferencesAsksFirst)
{
    open(80);
    expectAskedFirst(80, false, 0);
}

TEST_F(PlaybookOutlineDeletionTest, ASectionOfAThousandReferencesAsksFirst)
{
    open(1000);
    expectAskedFirst(1000, true, 0);
}

TEST_F(PlaybookOutlineDeletionTest, ABlockOfOneReferenceAsksFirstInTheSingular)
{
    open(3);
    expectAskedFirst(1, false, 2);
}

// What holds no reference goes at once, as does a reference alone.
TEST_F(PlaybookOutlineDeletionTest, EmptyBlocksSectionsAndSingleReferencesGoAtOnce)
{
    open(3);
    chooseDelete(true, 1);
    EXPECT_EQ(question(), nullptr);
    settle();
    EXPECT_TRUE(written().exportOutline.chapters[1].sections.isEmpty());

    chooseDelete(false, 1);
    EXPECT_EQ(question(), nullptr);
    settle();
    ASSERT_EQ(written().exportOutline.chapters.size(), 2);

    selectBlock(1);
    std::unique_ptr<QMenu> menu(view->sectionTree()->makeReferenceMenu(0, 0, nullptr));
    menu->actions().last()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(question(), nullptr);
    settle();
    EXPECT_TRUE(written().exportOutline.chapters[1].sections[0].references.isEmpty());
}

// Reference rows begin with their drag handle; the new-section buttons show their symbol.
TEST_F(PlaybookOutlineDeletionTest, ReferenceRowsDrawTheirHandleAndSectionButtonsTheirSymbol)
{
    open(2);
    EXPECT_TRUE(uiHasSymbol(QStringLiteral("line.3.horizontal")));
    EXPECT_TRUE(uiHasSymbol(QStringLiteral("text.insert")));
    for (const char* name : {"organizeNewSection", "organizeFirstSection"}) {
        auto* button = view->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->icon().isNull()) << name;
    }

    selectBlock(0);
    PlaybookOutlineSectionTree* tree = view->sectionTree();
    QStandardItem* header = tree->sectionItem(0);
    ASSERT_NE(header, nullptr);
    const QImage picture = tree->viewport()->grab().toImage();
    for (int row = 0; row < 2; ++row) {
        const QRect rowRect = tree->visualRect(header->child(row)->index());
        // The far end of the title column is left blank.
        const QColor background = picture.pixelColor(rowRect.right() - 2, rowRect.center().y());
        const QRect handle = PlaybookOutlineSectionTree::dragHandleRect(rowRect);
        int drawn = 0;
        for (int y = handle.top(); y <= handle.bottom(); ++y) {
            for (int x = handle.left(); x <= handle.right(); ++x)
                drawn += picture.pixelColor(x, y) != background;
        }
        EXPECT_GT(drawn, handle.width()) << "row " << row;
    }
}
