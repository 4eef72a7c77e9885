#pragma once
// Which text of a document a position belongs to: the main column, one note, one note's symbol,
// the header or footer of one page kind of one page range, or the text of a text box floating in
// a page range. A small value compared by content; the only field that changes after creation is
// the cache of where the part's note was last found in the main text.

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <mutex>

namespace kavrit {

class TQNote;

enum TQDocumentPartType : int {
    kDP_MainColumn = 1,
    kDP_Header = 2,
    kDP_Footer = 3,
    kDP_Note = 4,
    kDP_NoteSymbol = 5,
    kDP_FloatingElement = 6,
};

// "Main Column", "Header", ...; a null string for any other value.
QString NSStringFromDocumentPartType(int type);

// The six header and footer texts of a page range: 2 x page kind (0 first, 1 odd, 2 even) plus 0
// for a header, 1 for a footer.
inline constexpr int kTQHooterTypeCount = 6;

class TQDocumentPart final : public Object {
public:
    TQDocumentPart(int type, std::uint64_t pageIndex, int pageType, std::uint64_t pageRangeStart,
                   Ref<const TQNote> note, QString uniqueID, TQTextLocation noteTextLocationHint);

    static Ref<const TQDocumentPart> mainColumnPart();
    static Ref<const TQDocumentPart> documentPartWithNote(Ref<const TQNote> note);
    static Ref<const TQDocumentPart> documentPartWithNoteNoteTextLocationHint(Ref<const TQNote> note,
                                                                              TQTextLocation hint);
    static Ref<const TQDocumentPart> documentPartWithNoteSymbol(Ref<const TQNote> note);
    static Ref<const TQDocumentPart> documentPartWithHeaderAtPageIndex(std::uint64_t pageIndex, int pageType,
                                                                       std::uint64_t rangeStart);
    static Ref<const TQDocumentPart> documentPartWithFooterAtPageIndex(std::uint64_t pageIndex, int pageType,
                                                                       std::uint64_t rangeStart);
    static Ref<const TQDocumentPart> documentPartWithFloatingElementAtPageRangeStart(std::uint64_t rangeStart,
                                                                                     QString floatingElementID);
    // A header (even index) or footer (odd index) at page index 0; an index outside 0-5 logs and
    // answers null.
    static Ref<const TQDocumentPart> documentPartWithHooterTypeIndex(int index, std::uint64_t pageRangeStart);

    int type() const { return type_; }
    std::uint64_t pageIndex() const { return pageIndex_; }
    int pageType() const { return pageType_; }
    std::uint64_t pageRangeStart() const { return pageRangeStart_; }
    const Ref<const TQNote>& note() const { return note_; }
    const QString& uniqueID() const { return uniqueID_; }

    bool isHooterType() const { return type_ == kDP_Header || type_ == kDP_Footer; }
    bool isMainColumn() const { return type_ == kDP_MainColumn; }
    int hooterTypeIndex() const { return 2 * pageType_ + (type_ == kDP_Header ? 0 : 1); }

    // Where the note was last found in the main text; the not-found location until then. A cache
    // that never takes part in equality; safe to read and set from any thread.
    TQTextLocation noteTextLocationHint() const;
    void setNoteTextLocationHint(TQTextLocation hint) const;

    // Every field, the hint included, but the page range start.
    Ref<const TQDocumentPart> documentPartByChangingPageRangeStart(std::uint64_t pageRangeStart) const;
    Ref<TQDocumentPart> copy() const;

    bool isEqualToDocumentPart(const TQDocumentPart& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString description() const override;
    QString className() const override { return QStringLiteral("TQDocumentPart"); }

private:
    int type_;
    std::uint64_t pageIndex_;
    int pageType_;
    std::uint64_t pageRangeStart_;
    Ref<const TQNote> note_;
    QString uniqueID_;
    mutable std::mutex hintMutex_;
    mutable TQTextLocation hint_;
};

}  // namespace kavrit
