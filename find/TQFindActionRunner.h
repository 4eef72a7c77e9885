#pragma once
// Replace all over a whole document: the main text (with the texts inside it that the match
// location chooses: table cells, autotitle titles, citations, hyperlinks, comments, inline text
// boxes), the notes, every header and footer, and the text boxes floating on pages, on a working copy of the document
// string made at the first replacement. The caller puts the result back as one change. Counts
// the replacements, tells length-change clients how each one moved the text, reports progress per
// phase (0 at its start, 1 at its end, at most ten times a second between) and stops before the next
// replacement once aborted.
//
// Threads: runs on the caller's thread; abort() may be called from any thread. The progress
// function is called on the runner's thread.

#include "find/TQReplaceAtLocation.h"

#include "model/strings/TQDocumentTextRange.h"

#include "platform/foundation/AttributedString.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kavrit {

class TQAutotitleSetup;
class TQChangeAuthor;

// One replace-all: the expressions, attributes, options and document parts.
struct TQFindActionRequest {
    const TQRegex* regex = nullptr;
    const Dictionary* searchAttributes = nullptr;
    std::uint16_t matchOptions = 0;
    std::uint16_t matchLocation = 0;
    const TQRegex* replaceRegex = nullptr;
    const Dictionary* replaceAttributes = nullptr;
};

class TQFindActionRunner final {
public:
    using ProgressFunction = std::function<void(double phaseProgress)>;

    // A new source: the working copy goes and the count is 0.
    void setDocumentString(Ref<const AttributedString> documentString);
    // The working copy when there is one, else the source; after a run, the result.
    Ref<const AttributedString> documentString() const;
    // The working copy, made from the source on first use.
    const Ref<AttributedString>& mutableDocumentString();
    bool hasWorkingCopy() const { return static_cast<bool>(mutableDocumentString_); }
    // The result differs from the source: its text, its runs or their values (compared deeply);
    // O(text).
    bool documentStringChanged() const;
    // Replacements since the source was set.
    std::uint64_t replaceCount() const { return replaceCount_; }
    // What the autotitles whose titles changed now show, by target identifier (main text and
    // notes); empty until a title changes.
    const TQXRefTargetInfos& xrefTargets() const { return xrefTargets_; }

    // Ends the running pass before its next replacement.
    void abort() { aborted_.store(true); }

    void setAutotitleSetup(const TQAutotitleSetup* setup) { autotitleSetup_ = setup; }
    void setChangeAuthor(Ref<const TQChangeAuthor> author) { changeAuthor_ = std::move(author); }
    void setHideDeletions(bool hide) { hideDeletions_ = hide; }
    // Not retained; told in order about every replacement kept.
    void setLengthChangeClients(std::vector<TQElementLengthChangeNotificationClient*> clients) {
        lengthChangeClients_ = std::move(clients);
    }
    void setProgressFunction(ProgressFunction progress) { progress_ = std::move(progress); }

    // The replacements of this run (also added to replaceCount).
    std::uint64_t applyFindAction(const TQFindActionRequest& action);

    void notifyClientsAboutChangeInDocumentTextRange(const TQDocumentTextRange& range, std::int64_t delta) const;

private:
    struct Notice {
        Ref<const TQDocumentTextRange> range;
        std::int64_t delta;
    };
    // One text's replacements from offset 0: the count; text is copied (into changed) at the
    // first replacement, notices collected for the part.
    std::uint64_t replaceInText(const Ref<const AttributedString>& text, Ref<AttributedString>& changed,
                                const TQFindActionRequest& action, std::uint16_t location,
                                const TQAutotitleSetup* autotitleSetup, const Ref<const TQDocumentPart>& part,
                                bool patchPagesAndSections, TQXRefTargetInfos* xrefTargets,
                                std::vector<Notice>& notices);
    void replaceInMainText(const TQFindActionRequest& action, std::uint16_t location);
    void replaceInNotes(const TQFindActionRequest& action, std::uint16_t location);
    void replaceInHeadersAndFooters(const TQFindActionRequest& action);
    void replaceInFloatingTextBoxes(const TQFindActionRequest& action);

    void progressPhaseStart();
    void updatePhaseProgress(double progress, bool force);
    void send(const std::vector<Notice>& notices) const;
    bool aborted() const { return aborted_.load(); }
    // Some comment is reachable from the main column's start: probed once per source, kept over
    // the runs, which only take comments away.
    bool annotationsReachable();

    Ref<const AttributedString> documentString_;
    Ref<AttributedString> mutableDocumentString_;
    std::uint64_t replaceCount_ = 0;
    std::uint64_t runCount_ = 0;
    std::optional<bool> annotationsReachable_;
    TQXRefTargetInfos xrefTargets_;
    const TQAutotitleSetup* autotitleSetup_ = nullptr;
    Ref<const TQChangeAuthor> changeAuthor_;
    bool hideDeletions_ = false;
    std::vector<TQElementLengthChangeNotificationClient*> lengthChangeClients_;
    ProgressFunction progress_;
    double timeStamp_ = 0;
    double lastProgressTime_ = 0;
    std::atomic<bool> aborted_{false};
};

}  // namespace kavrit
