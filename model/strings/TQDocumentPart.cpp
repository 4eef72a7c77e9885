/*
 * Builds, compares and prints the value that says which text of a document is meant. The static
 * factories go through makePart and fill the fields a kind does not use with fixed values.
 * isEqualToDocumentPart picks the fields to compare by the part's type, and hash mixes those same
 * fields, so the two must be changed together. The cached note location stays out of both; it sits
 * behind a mutex, because parts are shared as const and it is set through them. copy and
 * documentPartByChangingPageRangeStart carry it over to the new part.
 */
#include "model/strings/TQDocumentPart.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"

#include "base/Log.h"

namespace kavrit {

namespace {

// Reads as not found, so containsLocation and the note search treat it as no cached place.
constexpr TQTextLocation kNoHint = TQTextLocationMakePlain(kNotFound);

Ref<const TQDocumentPart> makePart(int type, std::uint64_t pageIndex, int pageType, std::uint64_t rangeStart,
                                   Ref<const TQNote> note = {}, QString uniqueID = {}, TQTextLocation hint = kNoHint) {
    return makeRef<TQDocumentPart>(type, pageIndex, pageType, rangeStart, std::move(note), std::move(uniqueID), hint);
}

QString pageTypeName(int pageType) {
    switch (pageType) {
    case 0: return QStringLiteral("first");
    case 1: return QStringLiteral("odd");
    case 2: return QStringLiteral("even");
    default: return QString::number(pageType);
    }
}

}  // namespace

QString NSStringFromDocumentPartType(int type) {
    switch (type) {
    case kDP_MainColumn: return QStringLiteral("Main Column");
    case kDP_Header: return QStringLiteral("Header");
    case kDP_Footer: return QStringLiteral("Footer");
    case kDP_Note: return QStringLiteral("Note");
    case kDP_NoteSymbol: return QStringLiteral("Note Symbol");
    case kDP_FloatingElement: return QStringLiteral("Floating Element");
    default: return {};
    }
}

TQDocumentPart::TQDocumentPart(int type, std::uint64_t pageIndex, int pageType, std::uint64_t pageRangeStart,
                               Ref<const TQNote> note, QString uniqueID, TQTextLocation noteTextLocationHint)
    : type_(type), pageIndex_(pageIndex), pageType_(pageType), pageRangeStart_(pageRangeStart), note_(std::move(note)),
      uniqueID_(std::move(uniqueID)), hint_(noteTextLocationHint) {}

// Page index 0, page type 1 and range start kNotFound are fillers here; neither equality nor the
// hash looks at them for this type.
Ref<const TQDocumentPart> TQDocumentPart::mainColumnPart() { return makePart(kDP_MainColumn, 0, 1, kNotFound); }

Ref<const TQDocumentPart> TQDocumentPart::documentPartWithNote(Ref<const TQNote> note) {
    return makePart(kDP_Note, 0, 1, kNotFound, std::move(note));
}

Ref<const TQDocumentPart> TQDocumentPart::documentPartWithNoteNoteTextLocationHint(Ref<const TQNote> note,
                                                                                   TQTextLocation hint) {
    return makePart(kDP_Note, 0, 1, kNotFound, std::move(note), {}, hint);
}

Ref<const TQDocumentPart> TQDocumentPart::documentPartWithNoteSymbol(Ref<const TQNote> note) {
    return makePart(kDP_NoteSymbol, 0, 1, kNotFound, std::move(note));
}

Ref<const TQDocumentPart> TQDocumentPart::documentPartWithHeaderAtPageIndex(std::uint64_t pageIndex, int pageType,
                                                                            std::uint64_t rangeStart) {
    return makePart(kDP_Header, pageIndex, pageType, rangeStart);
}

Ref<const TQDocumentPart> TQDocumentPart::documentPartWithFooterAtPageIndex(std::uint64_t pageIndex, int pageType,
                                                                            std::uint64_t rangeStart) {
    return makePart(kDP_Footer, pageIndex, pageType, rangeStart);
}

// Of the numbers, the range start alone counts; a text box is told from others of the same page
// range by its ID.
Ref<const TQDocumentPart> TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(std::uint64_t rangeStart,
                                                                                          QString floatingElementID) {
    return makePart(kDP_FloatingElement, 0, 1, rangeStart, {}, std::move(floatingElementID));
}

Ref<const TQDocumentPart> TQDocumentPart::documentPartWithHooterTypeIndex(int index, std::uint64_t pageRangeStart) {
    if (index < 0 || index >= kTQHooterTypeCount) {
        TQLog_imp(1,
                  QStringLiteral("documentPartWithHooterTypeIndex:pageRangeStart: index %1 is not a header or "
                                 "footer index"),
                  index);
        return {};
    }
    // Undoes hooterTypeIndex: index 3 is odd, so a footer, and 3 / 2 gives page type 1; 2 x 1 + 1
    // is 3 again.
    return makePart(index % 2 == 0 ? kDP_Header : kDP_Footer, 0, index / 2, pageRangeStart);
}

TQTextLocation TQDocumentPart::noteTextLocationHint() const {
    std::lock_guard lock(hintMutex_);
    return hint_;
}

void TQDocumentPart::setNoteTextLocationHint(TQTextLocation hint) const {
    std::lock_guard lock(hintMutex_);
    hint_ = hint;
}

Ref<const TQDocumentPart> TQDocumentPart::documentPartByChangingPageRangeStart(std::uint64_t pageRangeStart) const {
    // Reads the hint through the locked accessor, since another thread may be setting it.
    return makePart(type_, pageIndex_, pageType_, pageRangeStart, note_, uniqueID_, noteTextLocationHint());
}

Ref<TQDocumentPart> TQDocumentPart::copy() const {
    // Goes through the constructor, as a std::mutex cannot be copied; the copy gets its own.
    return makeRef<TQDocumentPart>(type_, pageIndex_, pageType_, pageRangeStart_, note_, uniqueID_,
                                   noteTextLocationHint());
}

bool TQDocumentPart::isEqualToDocumentPart(const TQDocumentPart& other) const {
    // A note and the same note's symbol are therefore different parts.
    if (type_ != other.type_) return false;
    switch (type_) {
    case kDP_Header:
    case kDP_Footer:
        // The page index counts too, so a part from documentPartWithHooterTypeIndex, at page index
        // 0, is not equal to the same header made for page index 4.
        return pageIndex_ == other.pageIndex_ && pageType_ == other.pageType_ &&
               pageRangeStart_ == other.pageRangeStart_;
    case kDP_NoteSymbol:
        TQLog_imp(1, QStringLiteral("isEqualToDocumentPart called with kDP_NoteSymbol"));
        [[fallthrough]];
    // The same note object is required; two notes with equal text are different parts.
    case kDP_Note: return note_.get() == other.note_.get();
    case kDP_FloatingElement: return pageRangeStart_ == other.pageRangeStart_ && uniqueID_ == other.uniqueID_;
    // Main column parts carry nothing to tell them apart.
    default: return true;
    }
}

bool TQDocumentPart::isEqual(const Object& other) const {
    const auto* part = dynamic_cast<const TQDocumentPart*>(&other);
    return part != nullptr && isEqualToDocumentPart(*part);
}

std::size_t TQDocumentPart::hash() const {
    std::size_t h = std::hash<int>()(type_);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    // Mirrors the switch in isEqualToDocumentPart: a field mixed here but not compared there would
    // give equal parts different hashes.
    switch (type_) {
    case kDP_Header:
    case kDP_Footer:
        mix(std::hash<std::uint64_t>()(pageIndex_));
        mix(std::hash<int>()(pageType_));
        mix(std::hash<std::uint64_t>()(pageRangeStart_));
        break;
    case kDP_Note:
    case kDP_NoteSymbol: mix(std::hash<const void*>()(note_.get())); break;
    case kDP_FloatingElement:
        mix(std::hash<std::uint64_t>()(pageRangeStart_));
        mix(qHash(uniqueID_));
        break;
    default: break;
    }
    return h;
}

QString TQDocumentPart::description() const {
    const QString name = NSStringFromDocumentPartType(type_);
    switch (type_) {
    case kDP_Header:
    case kDP_Footer:
        return QStringLiteral("%1 (%2, %3, %4)")
            .arg(name)
            .arg(pageRangeStart_)
            .arg(pageIndex_)
            .arg(pageTypeName(pageType_));
    case kDP_Note: {
        const TQNoteStream* stream = note_ ? note_->stream() : nullptr;
        // Both texts go in with one arg call, so a percent sign followed by a digit inside the
        // identification is not taken for a place marker; a note without a stream prints as
        // "(null)".
        return QStringLiteral("%1 (%2)").arg(name, stream ? stream->identification() : QStringLiteral("(null)"));
    }
    case kDP_FloatingElement: return QStringLiteral("%1 (%2, %3)").arg(name).arg(pageRangeStart_).arg(uniqueID_);
    default: return name;
    }
}

}  // namespace kavrit
