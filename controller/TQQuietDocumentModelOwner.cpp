/*
 * Gives the document model an owner that ignores its notices and answers its questions with
 * nothing: null pointers and Refs, default strings and dates, false for a style edit. Three
 * answers differ: the callbacks on focus and on editing say true, and the hyperlink colour is
 * blue. The bodies touch neither the model they are handed nor any state of their own, so they may
 * be called in any order and any number of times. A subclass overrides the callbacks it has
 * something to say to and inherits the rest, as the tests' RecordingDocument does.
 */
#include "controller/TQKavritDocumentModelOwner.h"

#include "layout/TQPlannedPage.h"

#include "base/archive/TQPrintInfo.h"

namespace kavrit {

void TQQuietDocumentModelOwner::changeMadeForDocumentModel(TQDocumentModelChange, TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::refreshAnnotationsForDocumentModel(TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::makeDocumentViewFirstResponderForDocumentModel(TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::didLoadDocumentDictionaryForDocumentModel(TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::triggerLiveBibliographyRescanForDocumentModel(TQKavritDocumentModel&) {}
TQOperationProgressNotifier*
TQQuietDocumentModelOwner::textFlowProgressNotifierForDocumentModel(TQKavritDocumentModel&) {
    // Null stands for a flow with nobody to report its progress to; text has to flow with this
    // answer too, as it does in the tests that set no notifier.
    return nullptr;
}
void TQQuietDocumentModelOwner::documentModelWillFlowText(TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::documentModelDidFlowText(TQKavritDocumentModel&) {}
Ref<TQRenderedPage> TQQuietDocumentModelOwner::pageRenderingForPageIndexForDocumentModel(std::uint64_t,
                                                                                         TQKavritDocumentModel&) {
    // The answer is the same for an index in or out of range, since no pages are kept here.
    return nullptr;
}
TQRenderedPageContainer* TQQuietDocumentModelOwner::renderedPageContainerForDocumentModel(TQKavritDocumentModel&) {
    return nullptr;
}
TQAnnotationBubbleContainer* TQQuietDocumentModelOwner::bubbleContainerForDocumentModel(TQKavritDocumentModel&) {
    return nullptr;
}
void TQQuietDocumentModelOwner::scrollToPageIndexForDocumentModel(std::uint64_t, TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::snapshotEditingStateForDocumentModel(UndoManager*, TQKavritDocumentModel&) {}
TQSpellChecker* TQQuietDocumentModelOwner::spellCheckerForDocumentModel(TQKavritDocumentModel&) { return nullptr; }
// A default QDateTime is invalid, so a missing date is told by isValid() and not by comparing it
// with some early date. The opening date below answers the same way.
QDateTime TQQuietDocumentModelOwner::documentCreationDateForDocumentModel(TQKavritDocumentModel&) { return {}; }
QDateTime TQQuietDocumentModelOwner::documentOpeningDateForDocumentModel(TQKavritDocumentModel&) { return {}; }
void TQQuietDocumentModelOwner::selectionChangedForDocumentModel(TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::resetMarkedTextForDocumentModel(TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::triggerNestingChangedForDocumentModel(TQKavritDocumentModel&) {}
bool TQQuietDocumentModelOwner::shouldFocusEditorAfterSwitchForDocumentModel(TQKavritDocumentModel&) { return true; }
void TQQuietDocumentModelOwner::insertImageForDocumentModel(TQKavritDocumentModel&) {}
ObjectRef TQQuietDocumentModelOwner::editReferenceForDocumentModel(const TQReference&, TQKavritDocumentModel&) {
    return nullptr;
}
ObjectRef TQQuietDocumentModelOwner::editCitationForDocumentModel(const TQExternalCitation&, TQKavritDocumentModel&) {
    return nullptr;
}
ObjectRef TQQuietDocumentModelOwner::editHyperlinkForDocumentModel(const TQHyperlink&, TQKavritDocumentModel&) {
    return nullptr;
}
bool TQQuietDocumentModelOwner::editStyleInStyleSetForDocumentModel(TQStyle&, TQStyleSet&, TQKavritDocumentModel&) {
    return false;
}
void TQQuietDocumentModelOwner::noteInsertedCitationForDocumentModel(const TQExternalCitation&,
                                                                     TQKavritDocumentModel&) {}
// RecordingDocument inherits this answer, so the tests' documents count as editable without a word
// of their own.
bool TQQuietDocumentModelOwner::editingEnabledForDocumentModel(TQKavritDocumentModel&) { return true; }
void TQQuietDocumentModelOwner::showLockedStyleSetAlertForDocumentModel(TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::showWarningAlertForDocumentModel(const QString&, const QString&, const QString&,
                                                                 TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::lookupWordInDictionaryForDocumentModel(const QString&, TQKavritDocumentModel&) {}
// A default QString is null and empty at once, so isEmpty() covers both this answer and a name set
// to an empty string.
QString TQQuietDocumentModelOwner::defaultAuthorNameForDocumentModel(TQKavritDocumentModel&) { return {}; }
const TQAuthorColor* TQQuietDocumentModelOwner::defaultAuthorColorForDocumentModel(TQKavritDocumentModel&) {
    return nullptr;
}
// The channels run from 0 to 1 in the order red, green, blue, which makes this full blue.
TQRGBColor TQQuietDocumentModelOwner::hyperlinkColorForDocumentModel(TQKavritDocumentModel&) { return {0, 0, 1}; }
Ref<const Dictionary> TQQuietDocumentModelOwner::outlineViewStateDictionaryForDocumentModel(TQKavritDocumentModel&) {
    return nullptr;
}
QString TQQuietDocumentModelOwner::windowFrameStringForDocumentModel(TQKavritDocumentModel&) { return {}; }
Ref<const TQPrintInfo> TQQuietDocumentModelOwner::printInfoForDocumentModel(TQKavritDocumentModel&) { return nullptr; }
// Unlike the other callbacks here, this one is not handed the model, so a subclass has to answer
// from its own state, as RecordingDocument does with the provider of its last plan.
const TQStrikeContainerProvider*
TQQuietDocumentModelOwner::containerProviderForDocumentTextRange(const TQDocumentTextRange&) {
    return nullptr;
}
void TQQuietDocumentModelOwner::editGraphicElementAtLocationForDocumentModel(const TQDocumentTextRange&,
                                                                             TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::documentModelWillArchiveFileWrapper(TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::editSelectedBookmarkForDocumentModel(TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::editSelectedStoryPointForDocumentModel(TQKavritDocumentModel&) {}
void TQQuietDocumentModelOwner::editSelectedAutotitleForDocumentModel(TQKavritDocumentModel&) {}

}  // namespace kavrit
