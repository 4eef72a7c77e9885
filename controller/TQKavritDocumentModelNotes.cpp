// Comments deleted and visited, and the live bibliography's settings.

#include "controller/TQDocumentModelScopes.h"
#include "controller/TQKavritDocumentModel.h"

#include "find/TQAttributedSearch.h"

#include "model/content/TQAnnotation.h"
#include "model/strings/TQAnnotationSearch.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTextLocationResolving.h"

namespace kavrit {

void TQKavritDocumentModel::setLiveBibliographyOn(bool on) {
    if (on == liveBibliographyOn_) return;
    const bool old = liveBibliographyOn_;
    registerModelUndo([old](TQKavritDocumentModel& self) { self.setLiveBibliographyOn(old); });
    liveBibliographyOn_ = on;
}

void TQKavritDocumentModel::forceLiveBibliographyRescan() {
    if (!liveBibliographyOn_) return;
    citationMap_ = nullptr;
    citationsChanged_ = true;
    triggerTextFlow();
}

void TQKavritDocumentModel::deleteAllAnnotations() {
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    const bool inSelection = current && current->length() > 0;
    const AttributedString& main = textWrapper().attributedString();
    const Ref<const TQDocumentTextRange> range =
        inSelection ? current : TQDocumentTextRange::plainRange(MakeRange(0, main.length()));
    const bool skipNotes = inSelection && range->documentPart()->type() != kDP_Note;
    {
        TQTriggersDisabled triggers(*this);
        const TQModificationScope modification(*textModel_);
        Ref<const TQDocumentTextRange> at = range->startLocation();
        std::uint64_t annotationID = 0;
        for (;;) {
            const Ref<const TQAnnotation> annotation =
                kavrit::findNextAnnotation(textWrapper().attributedString(), at, annotationID);
            if (!annotation || !at || !range->containsLocation(*at)) break;
            annotationID = annotation->annotationID();
            const int type = at->documentPart()->type();
            if (skipNotes && (type == kDP_Note || type == kDP_NoteSymbol)) continue;
            if (const Ref<TQString> wrapper = editor().textWrapperForDocumentPart(*at->documentPart(), true).wrapper)
                deleteAnnotationWithIDAtTextLocationRange(*wrapper, annotationID, at->range());
            // The comment's text is gone: go on from its anchor.
            at = at->locationBySteppingOutOfInline();
        }
    }
    if (!inSelection) setAnnotationsPaneVisible(false);
}

Ref<const TQDocumentTextRange> TQKavritDocumentModel::findNextAnnotation(bool backwards, const TQAnnotation* annotation,
                                                                         const TQDocumentTextRange& location) {
    const Ref<const TQDocumentTextRange> start =
        annotation ? location.locationByMakingAnnotationWithID(annotation->annotationID())
                   : Ref<const TQDocumentTextRange>(&location);
    const auto anything = TQRegexGroup::groupWithElements({TQRegexAnything::make()});
    return findRegex({.regex = anything, .options = kTQMatchLiteral, .location = kTQMatchLocationAnnotations}, *start,
                     backwards);
}

void TQKavritDocumentModel::gotoNextAnnotation(bool backwards) {
    Ref<const TQDocumentTextRange> start = currentDocumentTextRange();
    if (!start) return;
    if (start->inlineType() == TQInlineLocationType::Annotation) {
        // Past the rest of the comment the selection is in.
        const Ref<const AttributedString> content = attributedStringAtTextLocation(
            Ref<const AttributedString>(&textWrapper().attributedString()), start->location());
        start = start->locationBySettingFineRange(MakeRange(backwards || !content ? 0 : content->length(), 0));
    }
    const Ref<const TQDocumentTextRange> found = findNextAnnotation(backwards, nullptr, *start);
    if (found)
        selectDocumentTextRange(found.get(), kTQScrollWhenHidden, false);
    else
        TQSystemBeep();
}

}  // namespace kavrit
