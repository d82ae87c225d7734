#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "model/Play.h"
#include "model/PlaybookDocument.h"
#include "model/PlaybookExportResolution.h"
#include "ui/ModalCards.h"
#include "ui/UiBinding.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class AppState;
class ModalInfoRow;
class ModalSummaryLabels;
class PlayDiagramExportDisclosure;
class PlayDiagramExportFormatCard;
class PlayDiagramExportSpeedRow;
class PlayDiagramPDFOptionsSections;
class PlayDiagramVideoFormatSection;
class QLabel;
class QScrollArea;
class QVBoxLayout;

struct PlayDiagramExportOptionsPanelInputs {
    PlaybookDocument document;
    std::optional<PlaybookDocument> libraryDocument;
    std::optional<QUuid> selectedPlayId;
    // When set, the PDF options scroll within this height.
    std::optional<int> pdfOptionsMaxHeight;
    // None offers all four formats.
    std::optional<QList<PlayDiagramExportFormat>> availableFormats;
    bool showsScopePicker = true;
    bool prefersPlaybookScopeFirst = false;
    // Opens the PDF options and all their sub-sections when the panel is first shown.
    bool expandPDFOptionsSections = false;

    UiBinding<PlayDiagramExportScope> scope;
    UiBinding<PlayDiagramExportFormat> format;
    UiBinding<PlayDiagramPDFExportSettings> pdfSettings;
    UiBinding<double> playbackSpeed;
    UiBinding<PlayDiagramVideoExportSettings> videoSettings;

    // Resolves linked clips; without it no clip is counted.
    AppState* appState = nullptr;
    // Finds a play of a scope that neither playbook holds.
    PlaybookPlaySearch searchStore;
    // The logo file the user picks, or none when cancelled; a file dialog unless given.
    std::function<std::optional<QString>(QWidget*)> chooseLogoFile;
};

// The form that edits an export: what part of the playbook, which format and its options. It
// writes straight into its host's values through the bindings and keeps only the count of
// playable linked clips and which sections are open. A host that writes the values itself calls
// refresh(). The count is taken again, on the main thread and after the current event, when the
// panel is shown and whenever the scope changes; a scope that is no single play then moves a
// clip format back to the animated diagram.
class PlayDiagramExportOptionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit PlayDiagramExportOptionsPanel(PlayDiagramExportOptionsPanelInputs inputs,
                                           QWidget* parent = nullptr);
    ~PlayDiagramExportOptionsPanel() override;

    const PlayDiagramExportOptionsPanelInputs& inputs() const { return m_inputs; }
    // The formats offered, in order.
    QList<PlayDiagramExportFormat> offeredFormats() const;
    static QList<PlayDiagramExportFormat> allFormats();

    QString scopeSummary() const;
    int linkedClipCount() const { return m_linkedClipCount; }
    void refreshLinkedClipCount();
    bool canCombineAnimationWithClips() const;
    bool isFormatDisabled(PlayDiagramExportFormat format) const;
    QList<Play> scopePlays() const;
    std::optional<QString> unavailableReason() const;
    // The first of the scope task's two steps, then the second; what the scheduled task runs.
    void runScopeTask();
    bool isScopeTaskPending() const { return m_scopeTask.isActive(); }

    // Sets the preset and writes its values; `custom` changes nothing else.
    void choosePreset(PlayDiagramPDFExportPreset preset);
    // The preset becomes custom unless it is.
    void markPresetCustom();
    // Picks a logo file and takes it.
    void chooseTeamLogo();
    // The path of a picked logo file: written, and the preset becomes custom.
    void takeChosenTeamLogo(const QString& path);

    static QString resolutionLabel(ExportResolution resolution);
    static QString playbackSpeedLabel(double speed);
    // The three summary labels of the animation group, as texts.
    QList<ModalSummaryLabel> exportSummaryLabels() const;

    // Shows the bound values again.
    void refresh();
    // The host's playbook or library changed under the panel: its scope rows and what a scope
    // holds follow. The linked-clip count waits for the next change of scope, as it always does.
    void setDocuments(PlaybookDocument document, std::optional<PlaybookDocument> libraryDocument);

    // The parts, for the screen's hosts and tests.
    PlayDiagramExportDisclosure* scopeSection() const { return m_scopeSection; }
    QList<ModalSelectableRow*> scopeRows() const;
    PlayDiagramExportScope scopeOfRow(const ModalSelectableRow* row) const;
    QWidget* formatChooser() const { return m_formatChooser; }
    QList<PlayDiagramExportFormatCard*> formatCards() const { return m_formatCards; }
    PlayDiagramExportFormatCard* formatCard(PlayDiagramExportFormat format) const;
    PlayDiagramExportDisclosure* pdfOptionsGroup() const { return m_pdfGroup; }
    PlayDiagramPDFOptionsSections* pdfOptionsSections() const { return m_pdfSections; }
    QScrollArea* pdfOptionsScroll() const { return m_pdfScroll; }
    QWidget* animationGroup() const { return m_animationGroup; }
    QWidget* combinedGroup() const { return m_combinedGroup; }
    QWidget* linkedVideoGroup() const { return m_linkedGroup; }
    PlayDiagramExportSpeedRow* animationSpeedRow() const { return m_animationSpeed; }
    PlayDiagramExportSpeedRow* combinedSpeedRow() const { return m_combinedSpeed; }
    // 0 animation, 1 combined, 2 linked video.
    PlayDiagramVideoFormatSection* videoFormatSection(int group) const;
    ModalSummaryLabels* summaryLabels() const { return m_summaryLabels; }
    ModalInfoRow* montageOrderRow() const { return m_montageRow; }
    QWidget* linkedVideoSummaryBox() const { return m_linkedBox; }
    ModalInfoRow* linkedClipsRow() const { return m_linkedClipsRow; }
    QLabel* linkedVideoNote() const { return m_linkedNote; }
    QWidget* unavailabilityNote() const { return m_note; }
    QLabel* unavailabilityText() const { return m_noteText; }

signals:
    // The panel wrote one of the bound values.
    void valuesChanged();
    void linkedClipCountChanged(int count);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildScopeSection(QVBoxLayout* layout);
    void fillScopeRows();
    void buildFormatChooser(QVBoxLayout* layout);
    void buildPDFGroup(QVBoxLayout* layout);
    void buildAnimationGroups(QVBoxLayout* layout);
    void buildLinkedVideoGroup(QVBoxLayout* layout);
    void buildUnavailabilityNote(QVBoxLayout* layout);

    void refreshScopeSection();
    void refreshFormatCards();
    void refreshGroups();
    void refreshAnimationSummary(const QList<Play>& plays);
    void refreshMontageRow();
    void refreshLinkedVideoGroup();
    void refreshUnavailabilityNote(const QList<Play>& plays);

    void chooseScope(const PlayDiagramExportScope& scope);
    void chooseFormat(PlayDiagramExportFormat format);
    void writeSpeed(double speed);
    void writeVideoSettings(const PlayDiagramVideoExportSettings& settings);
    void writePDFSettings(const PlayDiagramPDFExportSettings& settings);
    void afterWrite();

    PlayDiagramExportOptionsPanelInputs m_inputs;
    int m_linkedClipCount = 0;
    bool m_appeared = false;
    std::optional<PlayDiagramExportScope> m_taskScope;
    QTimer m_scopeTask;

    PlayDiagramExportDisclosure* m_scopeSection = nullptr;
    QList<std::pair<PlayDiagramExportScope, ModalSelectableRow*>> m_scopeRows;
    QWidget* m_formatChooser = nullptr;
    QList<PlayDiagramExportFormatCard*> m_formatCards;
    PlayDiagramExportDisclosure* m_pdfGroup = nullptr;
    PlayDiagramPDFOptionsSections* m_pdfSections = nullptr;
    QScrollArea* m_pdfScroll = nullptr;
    QWidget* m_animationGroup = nullptr;
    QWidget* m_combinedGroup = nullptr;
    QWidget* m_linkedGroup = nullptr;
    PlayDiagramExportSpeedRow* m_animationSpeed = nullptr;
    PlayDiagramExportSpeedRow* m_combinedSpeed = nullptr;
    QList<PlayDiagramVideoFormatSection*> m_videoSections;
    QVBoxLayout* m_animationRows = nullptr;
    ModalSummaryLabels* m_summaryLabels = nullptr;
    QList<ModalSummaryLabel> m_shownSummary;
    QVBoxLayout* m_combinedRows = nullptr;
    ModalInfoRow* m_montageRow = nullptr;
    int m_shownMontageCount = -1;
    QWidget* m_linkedBox = nullptr;
    QVBoxLayout* m_linkedRows = nullptr;
    ModalInfoRow* m_linkedClipsRow = nullptr;
    int m_shownLinkedCount = -1;
    QLabel* m_linkedNote = nullptr;
    QWidget* m_note = nullptr;
    QLabel* m_noteText = nullptr;
};
