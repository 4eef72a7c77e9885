#pragma once
// Bookmarks: named places in the text that cross references point at and the outline pane lists.
// One TQBookmarkCharacter (U+F6FB) carries the bookmark under kInlineBookmarkKey; its run never
// takes the tracked changes or annotations of its neighbours. A bookmark always holds a comment
// and a tag set (empty ones when none are given).

#include "model/content/TQInlineElement.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQTagSet.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQBookmarkAndMarkerPair;

class TQBookmark final : public TQInlineElement, public TQXMLCoding {
public:
    // A null comment or tag set becomes the empty one; identification 0 draws a new one.
    TQBookmark(QString targetID, Ref<const TQMetadataComment> comment, Ref<const TQTagSet> tags,
               std::uint64_t runtimeIdentification);
    static Ref<const TQBookmark> bookmarkWithTargetID(const QString& targetID);

    // The name, the target name cross references use.
    const QString& xRefTargetID() const { return targetID_; }
    const Ref<const TQMetadataComment>& comment() const { return comment_; }
    const Ref<const TQTagSet>& tags() const { return tags_; }
    std::uint64_t runtimeIdentification() const { return runtimeIdentification_; }

    // The same comment, tags and identification under another name.
    Ref<const TQBookmark> bookmarkWithNewXrefTargetID(const QString& targetID) const;

    // One U+F6FB: the surrounding attributes less inlines, tracked changes and annotations, with
    // the marker when its value is not 0.
    Ref<AttributedString> modelStringMarker(const Dictionary& surroundingAttributes, const TQMarkerType* marker) const;
    // With the surrounding attributes' marker.
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;
    Ref<const TQBookmarkAndMarkerPair> wrapWithMarker(const TQMarkerType* marker) const;

    // Texts: none, the name, the comment.
    bool evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter,
                            const TQMarkerType* marker) const override;
    // Names, tags and comments; never the runtime identification.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;

    // "target-id"; "comment" and "tags" as pooled references, only when not empty.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQBookmark> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    QString targetID_;
    Ref<const TQMetadataComment> comment_;
    Ref<const TQTagSet> tags_;
    std::uint64_t runtimeIdentification_;
};

// A bookmark with the marker the user chose to place it with.
class TQBookmarkAndMarkerPair final : public Object, public TQModelStringProviding {
public:
    TQBookmarkAndMarkerPair(Ref<const TQBookmark> bookmark, const TQMarkerType* marker)
        : bookmark_(std::move(bookmark)), marker_(marker) {}
    const Ref<const TQBookmark>& bookmark() const { return bookmark_; }
    const TQMarkerType* marker() const { return marker_; }
    // The bookmark's run with the pair's marker.
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override {
        return bookmark_->modelStringMarker(surroundingAttributes, marker_);
    }

private:
    Ref<const TQBookmark> bookmark_;
    const TQMarkerType* marker_;
};

}  // namespace kavrit
