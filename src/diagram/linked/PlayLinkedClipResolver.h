#pragma once

#include "diagram/linked/PlayLinkedClip.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

class AppState;

// Everything one resolution looks links up in, gathered once: the analyses, the production
// files, and the mark and item indexes built from them and the store.
struct PlayLinkedClipSources {
    QList<SharedAnalysisSnapshot> analyses;
    QList<SharedProductionSnapshot> productions;
    PlayLinkedClipMarkIndex markIndex;
    PlayLinkedClipItemIndex itemIndex;
};

// Turns the links of a play into clips that can be played, or that say why not. Synchronous, on
// the main thread with the store; nothing is written. Decoded files are kept between calls by
// PlayLinkedClipFileCache, so only changed files are read again.
class PlayLinkedClipResolver {
public:
    PlayLinkedClipResolver() = delete;

    // One clip per link left by playLinksSkippingCoveredMarks, in the play's order. The playbook
    // id takes no part; `reload` first rereads the store's analysis summaries.
    static QList<PlayLinkedClip> resolveClips(const Play& play, const QUuid& playbookId,
                                              AppState& store, bool reload);
    // The same over sources gathered once by the caller (an export of many plays).
    static QList<PlayLinkedClip> resolveClips(const Play& play,
                                              const PlayLinkedClipSources& sources,
                                              AppState& store);
    static PlayLinkedClip resolveMarkLink(const PlayLink& link,
                                          const PlayLinkedClipMarkIndex& markIndex,
                                          AppState& store);
    static PlayLinkedClip resolveProductionItemLink(const PlayLink& link,
                                                    const PlayLinkedClipItemIndex& itemIndex,
                                                    const PlayLinkedClipMarkIndex& markIndex,
                                                    AppState& store);

    // The burnt-in text sources of one link; the overload without sources gathers them.
    static PlayLinkedClipExportContext exportContext(const PlayLink& link, AppState& store);
    static PlayLinkedClipExportContext exportContext(const PlayLink& link,
                                                     const PlayLinkedClipSources& sources);

    static std::optional<QUrl> resolveVideoURL(const QUuid& mediaId,
                                               const MarkReference& reference,
                                               const AppState& store);
    static QString clipTitle(const std::optional<ProductionItem>& item,
                             const std::optional<Mark>& mark, const QList<Category>& categories,
                             const QList<Descriptor>& descriptors, const QString& fallback);
    static std::optional<QString> clipNotes(const std::optional<ProductionItem>& item,
                                            const std::optional<Mark>& mark,
                                            const std::optional<QString>& linkNote);

    // --- Sources (PlayLinkedClipSources.cpp) ---------------------------------------------
    // The store's fully loaded analyses, then the file of every other analysis on disk.
    static QList<SharedAnalysisSnapshot> gatherAnalyses(AppState& store);
    static QList<SharedProductionSnapshot> loadProductionSnapshots(AppState& store);
    // First candidate wins: analyses (their superseded passes after their marks), then
    // productions (their embedded analysis after their marks), then the store's marks.
    static PlayLinkedClipMarkIndex
    buildMarkIndex(const QList<SharedAnalysisSnapshot>& analyses,
                   const QList<SharedProductionSnapshot>& productions, const AppState& store);
    // Last candidate wins, the store's manual lists last, keeping the file last seen.
    static PlayLinkedClipItemIndex
    buildProductionItemIndex(const QList<SharedProductionSnapshot>& productions,
                             const AppState& store);
    // Analyses, productions (read only when `withProductions`) and both indexes.
    static PlayLinkedClipSources gatherSources(AppState& store, bool withProductions = true);
};
