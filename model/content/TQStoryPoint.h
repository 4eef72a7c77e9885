#pragma once
// Story points: an event of the story at a place in the text, with who takes part (story
// characters), where it happens (story locations), when it happens in the story's time (seconds
// since 1 January 2001 UTC), its importance, a comment and tags. A run of TQStoryPointCharacter
// (U+F704), one more than the name has characters, carries the point under kInlineStoryPointKey
// and keeps the attributes of the text around it (tracked changes and comments included), never
// another inline's object. Characters and locations are named by the soup keys of their records.
//
// Runs go by identity: isEqual is identity, so two equal story points side by side stay two runs;
// their content is compared with isDeeplyEqual.

#include "model/content/TQInlineElement.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQTagSet.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

class TQStoryPointAndMarkerPair;

class TQStoryPoint final : public TQInlineElement, public TQXMLCoding {
public:
    using Identifications = std::optional<std::vector<QString>>;

    // A null comment or tag set becomes the empty one; identification 0 draws a new one.
    TQStoryPoint(QString name, Identifications storyCharacters, Identifications storyLocations, double time,
                 std::uint64_t importance, Ref<const TQMetadataComment> comment, Ref<const TQTagSet> tags,
                 std::uint64_t runtimeIdentification);

    const QString& name() const { return name_; }
    // None when the point was made or read without a list.
    const Identifications& storyCharacters() const { return storyCharacters_; }
    const Identifications& storyLocations() const { return storyLocations_; }
    double time() const { return time_; }
    std::uint64_t importance() const { return importance_; }
    const Ref<const TQMetadataComment>& comment() const { return comment_; }
    const Ref<const TQTagSet>& tags() const { return tags_; }
    std::uint64_t runtimeIdentification() const { return runtimeIdentification_; }

    // Name length + 1 copies of U+F704 with the surrounding attributes (less other inlines' keys),
    // the marker when its value is not 0.
    Ref<AttributedString> modelStringMarker(const Dictionary& surroundingAttributes, const TQMarkerType* marker) const;
    // With the surrounding attributes' marker.
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;
    Ref<const TQStoryPointAndMarkerPair> wrapWithMarker(const TQMarkerType* marker) const;

    // Texts: the name, none, the comment.
    bool evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter,
                            const TQMarkerType* marker) const override;
    // Names, characters and locations (in order), times, importance, comments and tags; never the
    // runtime identification.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;

    // Attributes "name", "time", "importance", "comment" and "tags" (pooled, only when not
    // empty); children "story-characters" and "story-locations" of "character" and "location"
    // elements holding the identifications.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQStoryPoint> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    QString name_;
    Identifications storyCharacters_;
    Identifications storyLocations_;
    double time_;
    std::uint64_t importance_;
    Ref<const TQMetadataComment> comment_;
    Ref<const TQTagSet> tags_;
    std::uint64_t runtimeIdentification_;
};

// A story point with the marker the user chose to place it with.
class TQStoryPointAndMarkerPair final : public Object, public TQModelStringProviding {
public:
    TQStoryPointAndMarkerPair(Ref<const TQStoryPoint> storyPoint, const TQMarkerType* marker)
        : storyPoint_(std::move(storyPoint)), marker_(marker) {}
    const Ref<const TQStoryPoint>& storyPoint() const { return storyPoint_; }
    const TQMarkerType* marker() const { return marker_; }
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override {
        return storyPoint_->modelStringMarker(surroundingAttributes, marker_);
    }

private:
    Ref<const TQStoryPoint> storyPoint_;
    const TQMarkerType* marker_;
};

}  // namespace kavrit
