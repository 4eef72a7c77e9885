#pragma once
// The root of a document's content: the model text of the main flow and every record beside it
// that belongs to the same document (note streams, autotitle setup, style set, bibliography
// setup, the soup with the story and the document indexes). It holds, archives, reads and
// compares; the editable text model adds the string model, undo and change reporting.
//
// The text is owned (a copy of what it was made with, changed in place by format upgrades and
// the document model); the containers are shared with whoever made them. A text model always
// has a soup, a story record of it and a list of indexes (possibly empty); its encoded version is
// never 0 (7 for content made in memory).
//
// A text model read from the oldest single-file form may keep the page models of that form until
// convertFromOldFormatIfNeededWithDocumentInfo has turned them into page ranges of the text; the
// conversion itself belongs to the document format, which binds it at start-up.

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQBibliographySetup.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQIndex.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStory.h"

#include "model/styles/TQPageModel.h"
#include "model/styles/TQStyleSet.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/archives/TQTypedStreamUnarchiver.h"
#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Hook.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kavrit {

class TQKavritDocumentInfo;

using TQIndexList = std::vector<Ref<const TQIndex>>;

class TQTextModel : public Object, public TQXMLCoding {
public:
    static constexpr std::uint64_t kCurrentVersion = 7;

    // The text is copied; the containers are kept as given; an encoded version of 0 is stored as
    // 7. Without a soup a new one is made, without a story a new story record of the soup.
    TQTextModel(const AttributedString& text, Ref<TQNoteStreamContainer> noteStreamContainer,
                Ref<TQAutotitleSetup> autotitleSetup, Ref<TQStyleSet> styleSet,
                Ref<const TQBibliographySetup> bibliographySetup, Ref<TQSoup> soup, TQIndexList documentIndexes,
                Ref<const TQStory> story, std::uint64_t encodedVersion);

    // The held text itself, not a copy.
    const AttributedString& text() const { return *text_; }
    AttributedString& text() { return *text_; }
    AttributedString& skankyGetMutableAttributedString() { return *text_; }
    // Null in a text model read from the oldest forms (before their conversion).
    const Ref<TQNoteStreamContainer>& noteStreamContainer() const { return noteStreamContainer_; }
    const Ref<TQAutotitleSetup>& autotitleSetup() const { return autotitleSetup_; }
    const Ref<TQStyleSet>& styleSet() const { return styleSet_; }
    // Null when the document has none.
    const Ref<const TQBibliographySetup>& bibliographySetup() const { return bibliographySetup_; }
    const Ref<TQSoup>& soup() const { return soup_; }
    const TQIndexList& documentIndexes() const { return documentIndexes_; }
    const Ref<const TQStory>& story() const { return story_; }
    // The format version the content was read from.
    std::uint64_t encodedVersion() const { return encodedVersion_; }

    // The floating element an edit in progress shows instead of a stored one, and where the stored
    // one is (its index in its page range and the range's start). The root has no edit in
    // progress: null, both outputs 0.
    virtual Ref<const TQFloatingElement> getOverridingFloatingElementOverridenIndexInPageRangeOverridenPageRangeStart(
        std::uint64_t* overridenIndexInPageRange, std::uint64_t* overridenPageRangeStart) const;

    // ---- Documents of the page-model form ----
    // The old page models still to be turned into page ranges; set only with a non-empty list.
    const std::vector<Ref<TQPageModel>>& oldPageModels() const { return oldPageModels_; }
    bool needToConvertFrom19() const { return needToConvertFrom19_; }
    // Keeps the list and marks the model for conversion when it is not empty; an empty list clears
    // both.
    void setOldPageModels(std::vector<Ref<TQPageModel>> pageModels);
    // What the conversion fills in.
    void setStyleSet(Ref<TQStyleSet> styleSet) { styleSet_ = std::move(styleSet); }
    void setAutotitleSetup(Ref<TQAutotitleSetup> setup) { autotitleSetup_ = std::move(setup); }

    // Fills a missing style set and autotitle setup from the application's defaults and converts
    // the text of a page-model document once (then clears the mark and drops the page models),
    // through the converter bound at start-up; without one nothing changes (logged).
    void convertFromOldFormatIfNeededWithDocumentInfo(const TQKavritDocumentInfo* documentInfo);
    using OldFormatConverter = std::function<void(TQTextModel& model, const TQKavritDocumentInfo* documentInfo)>;
    static void setOldFormatConverter(OldFormatConverter converter);
    static Hook<OldFormatConverter>& oldFormatConverterHook();

    // The texts with pages and sections, then note stream containers, autotitle setups, style
    // sets, bibliography setups and index lists (records equal by soup key). Soups and stories are
    // not compared.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString description() const override;

    // "version" 7, then "document-text" (model text with pages, sections, paragraphs and lists),
    // "note-streams", "auto-title-setup", "soup", "style-set" and "bibliography-setup" (each when
    // there is one), "document-indexes" (the indexes' soup keys) and "story" (the story's key).
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // A missing "soup" or "story" is made anew; an index key the soup does not hold (or that holds
    // no index) is left out, and a story key likewise gives a new story (both logged). The text is
    // upgraded from the version read (a missing "version" reads as 0). Null without a text.
    static Ref<TQTextModel> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

    // The single-file form (read only): by the class version, the old page models (up to 4), the
    // note stream container (from 3), the autotitle setup (from 4) and the style set (from 6) follow
    // the text; versions 0 and 1 give the whole text the default paragraph style and the stored
    // direction. A new soup and story, no bibliography setup, no indexes, version 7; the text is
    // upgraded as kind 1 of the class version. Page models of versions up to 4 are kept for the
    // conversion (an empty list marks nothing). Null without a text. Defined with the other
    // typed-stream decoders (TQContentLegacyClasses.cpp).
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

protected:
    // What the editable text model replaces (with its own undo).
    void setNoteStreamContainerRaw(Ref<TQNoteStreamContainer> container) {
        noteStreamContainer_ = std::move(container);
    }
    void setBibliographySetupRaw(Ref<const TQBibliographySetup> setup) { bibliographySetup_ = std::move(setup); }
    void setDocumentIndexesRaw(TQIndexList indexes) { documentIndexes_ = std::move(indexes); }

private:
    Ref<AttributedString> text_;
    Ref<TQNoteStreamContainer> noteStreamContainer_;
    Ref<TQAutotitleSetup> autotitleSetup_;
    Ref<TQStyleSet> styleSet_;
    Ref<const TQBibliographySetup> bibliographySetup_;
    Ref<TQSoup> soup_;
    TQIndexList documentIndexes_;
    Ref<const TQStory> story_;
    std::uint64_t encodedVersion_;
    std::vector<Ref<TQPageModel>> oldPageModels_;
    bool needToConvertFrom19_ = false;
};

// The text model behind a value held as immutable (what the readers answer), when it is one.
Ref<TQTextModel> TQTextModelCast(const Object* object);

}  // namespace kavrit
