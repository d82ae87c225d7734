#pragma once

#include "production/DazudadureStoreWiring.h"
#include "production/DazudadureView.h"
#include "production/ProductionScreenLogic.h"
#include "production/ProductionScreenPresenters.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "state/RealAppStateFixture.h"
#include "ui/ModalSheet.h"

#include <QApplication>
#include <QKeyEvent>

#include <memory>

// A sheet that only closes: Escape runs `onClose` after it.
class RecordedSheet final : public ModalSheet {
public:
    RecordedSheet(std::function<void()> onClose, QWidget* parent)
        : ModalSheet(parent), m_onClose(std::move(onClose))
    {
    }

protected:
    void cancelFromKeyboard() override
    {
        const auto onClose = m_onClose;
        dismiss();
        if (onClose)
            onClose();
    }

private:
    std::function<void()> m_onClose;
};

// The views of other subsystems as the tests see them: what the screen asked for, and the
// callbacks it handed over. Its views are empty and its sheets only close.
class RecordingPresenters : public ProductionScreenPresenters {
public:
    QWidget* makeClipPreview(const ProductionClipPreviewRequest& request, QWidget* parent) override
    {
        previews.append(request);
        return new QWidget(parent);
    }
    QWidget* makeCourtView(std::function<void()>, QWidget* parent) override
    {
        return new QWidget(parent);
    }
    QWidget* makeHelpButton(QWidget*) override { return nullptr; }
    QWidget* makePreferencesButton(QWidget*) override { return nullptr; }
    ModalSheet* makeMergeListsSheet(const QString& sourceListName,
                                    const QList<ProductionList>& availableLists,
                                    std::function<void(const QList<QUuid>&)> onSelectLists,
                                    std::function<void()> onCancel, QWidget* parent) override
    {
        mergeSource = sourceListName;
        mergeAvailable = availableLists;
        mergeSelect = onSelectLists;
        return new RecordedSheet(std::move(onCancel), parent);
    }
    ModalSheet* makeCreateListSheet(const QStringList& existingNames,
                                    std::function<void(const QString&, bool)> onConfirm,
                                    std::function<void()> onCancel, QWidget* parent) override
    {
        createNames = existingNames;
        createConfirm = onConfirm;
        return new RecordedSheet(std::move(onCancel), parent);
    }
    ModalSheet* makeImportListsSheet(const QString&, std::function<void()> onClose,
                                     QWidget* parent) override
    {
        return new RecordedSheet(std::move(onClose), parent);
    }
    ModalSheet* makeImportProductionSheet(const QString&,
                                          std::function<void(const ProductionSnapshot&)>,
                                          std::function<void()> onCancel,
                                          QWidget* parent) override
    {
        return new RecordedSheet(std::move(onCancel), parent);
    }
    ModalSheet* makeSendToiPadSheet(std::function<void()> onClose, QWidget* parent) override
    {
        return new RecordedSheet(std::move(onClose), parent);
    }
    ModalSheet* makeDiagramEditor(const PlayDiagramEditorContext&, std::function<void()> onDismiss,
                                  QWidget* parent) override
    {
        return new RecordedSheet(std::move(onDismiss), parent);
    }
    void openAddClipsWindows(const ProductionAddClipsWindowsRequest& request) override
    {
        addClips.append(request);
    }
    void closeAddClipsWindows() override { ++closeWindowsCount; }
    ModalSheet* makeExportSheet(const ProductionExportRequest& request,
                                std::function<void()> onClose, QWidget* parent) override
    {
        exports.append(request);
        return new RecordedSheet(std::move(onClose), parent);
    }
    void chooseProductionFile(const QString& folder,
                              std::function<void(std::optional<QString>)> completion) override
    {
        chosenFolder = folder;
        completion(productionFile);
    }
    void chooseVideoFiles(std::function<void(QStringList)> completion) override
    {
        completion(videoFiles);
    }

    QList<ProductionClipPreviewRequest> previews;
    QString mergeSource;
    QList<ProductionList> mergeAvailable;
    std::function<void(const QList<QUuid>&)> mergeSelect;
    QStringList createNames;
    std::function<void(const QString&, bool)> createConfirm;
    QList<ProductionAddClipsWindowsRequest> addClips;
    QList<ProductionExportRequest> exports;
    int closeWindowsCount = 0;
    QString chosenFolder;
    std::optional<QString> productionFile;
    QStringList videoFiles;
};

// The production screen over the real store and files in a temporary folder: an analysis of
// five marks, its production and a manual list "Ataques" holding a clip of each mark.
class DazudadureScreenTest : public RealAppStateTest {
protected:
    void SetUp() override
    {
        RealAppStateTest::SetUp();
        media = makeMedia("Partido 12.mp4", QDir(root).filePath("videos"));
        analysis = saveAnalysisOf(media, 5);
        AppState& s = makeState();
        s.ensureAnalysisInStore(media.id);
        s.createProductionFromAnalysis(media.id);
        QList<QUuid> markIds;
        for (const Mark& mark : analysis.marks)
            markIds.append(mark.id);
        listId = *s.listEditor().createManualList(QStringLiteral("Ataques"), markIds);
        otherListId =
            *s.listEditor().createManualList(QStringLiteral("Defensa"), {markIds.first()});
        s.selectActiveProductionList(listId);
        settle();
        makeScreen();
    }

    void TearDown() override
    {
        screen.reset();
        RealAppStateTest::TearDown();
    }

    // The views the screen is built with: the recording ones unless a fixture plugs others.
    virtual ProductionScreenPresenters& screenPresenters() { return presenters; }

    virtual void makeScreen()
    {
        DazudadureEnvironment environment{*state, *store, *defaults,
                                          PlayLibraryMetadataCatalog::shared(), screenPresenters()};
        DazudadureCallbacks callbacks = dazudadureStoreCallbacks(*state);
        callbacks.onBack = [this] { ++backCount; };
        callbacks.onWillDisappear = [this] { ++disappearCount; };
        screen = std::make_unique<DazudadureView>(environment, dazudadureStoreInputs(*state),
                                                  std::move(callbacks));
        followStore(*screen, *state);
        screen->setClock([this] { return nowMs; });
        screen->resize(1200, 800);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        // No table has the keyboard focus: the screen's own key handling answers.
        screen->setFocus();
    }

    std::optional<ProductionList> list(const QUuid& id) const
    {
        for (const ProductionList& candidate : state->productionLists()) {
            if (candidate.id == id)
                return candidate;
        }
        return std::nullopt;
    }

    QList<QUuid> itemIds(const QUuid& id) const
    {
        QList<QUuid> ids;
        for (const ProductionItem& item : itemsInListOrder(list(id)->items))
            ids.append(item.id);
        return ids;
    }

    // A key press as the window delivers it: to its focus widget, or to the window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const QString& text = {}, bool autoRepeat = false)
    {
        QWidget* target =
            screen->window()->focusWidget() ? screen->window()->focusWidget() : screen->window();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        QApplication::sendEvent(target, &event);
    }

    // Whether the screen's handler takes the key, without side effects beyond the key's own.
    bool handles(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 const QString& text = {}, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        return screen->handleKeyDown(&event);
    }

    QSet<QUuid> selected() const { return screen->selectionState().selectedItemIds(); }
    void select(const QList<QUuid>& ids)
    {
        screen->selectionState().setSelectedItemIds(QSet<QUuid>(ids.cbegin(), ids.cend()));
    }
    void mark(const QList<QUuid>& ids)
    {
        screen->selectionState().setCheckedItemIds(QSet<QUuid>(ids.cbegin(), ids.cend()));
    }

    Media media;
    AnalysisSnapshot analysis;
    QUuid listId;
    QUuid otherListId;
    RecordingPresenters presenters;
    std::unique_ptr<DazudadureView> screen;
    qint64 nowMs = 1'000'000;
    int backCount = 0;
    int disappearCount = 0;
};
