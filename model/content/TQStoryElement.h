#pragma once
// Story characters and story locations: soup records ("story-character", notice
// "TQStoryCharacterChanged"; "story-location", "TQStoryLocationChanged") with a name, an
// importance, a picture, a comment, tags and a marker. The geometry change count (not undoable)
// counts the changes that alter the element's drawn size; a change of the name, picture, show-image
// flag, marker or importance can reorder lists (change type 1), the others only redraw (0).

#include "model/content/TQImageData.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQSoupModelObject.h"
#include "model/content/TQTagSet.h"

#include "model/vocabulary/TQMarkerType.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQSoup;

inline const QString TQStoryElementNameKey = QStringLiteral("name");
inline const QString TQStoryElementImportanceKey = QStringLiteral("importance");
inline const QString TQStoryElementImageKey = QStringLiteral("image");
inline const QString TQStoryElementShowImageKey = QStringLiteral("show-image");
inline const QString TQStoryElementCommentKey = QStringLiteral("comment");
inline const QString TQStoryElementTagsKey = QStringLiteral("tags");
inline const QString TQStoryElementMarkerKey = QStringLiteral("marker");
inline const QString TQStoryElementGeometryChangeCountKey = QStringLiteral("geometry-change-count");

class TQStoryElement : public TQSoupModelObject {
public:
    using TQSoupModelObject::TQSoupModelObject;

    // Adds a record of the class side's kind holding "name" = "" and answers it.
    static Ref<const TQStoryElement> storyElementWithSoup(TQSoup& soup, const TQSoupModelClass& modelClass);

    QString name() const;
    void setName(const QString& name) const;
    // 5 when nothing is stored.
    std::uint64_t importance() const;
    void setImportance(std::uint64_t importance) const;
    Ref<const TQImageData> image() const;
    // A different picture: the geometry count goes up, the picture is stored, and a picture (not
    // null) also turns show-image on.
    void setImage(const Ref<const TQImageData>& image) const;
    bool showImage() const;
    void setShowImage(bool show) const;
    // The empty comment and tag set when nothing is stored.
    Ref<const TQMetadataComment> comment() const;
    void setComment(const Ref<const TQMetadataComment>& comment) const;
    Ref<const TQTagSet> tags() const;
    void setTags(const Ref<const TQTagSet>& tags) const;
    // Marker 0 when nothing is stored.
    const TQMarkerType* marker() const;
    void setMarker(const TQMarkerType* marker) const;
    std::uint64_t geometryChangeCount() const;
    void setGeometryChangeCount(std::uint64_t count) const;

    // The panes' filter: texts the name and the comment, the tags and the marker.
    bool evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter) const;
};

class TQStoryCharacter final : public TQStoryElement {
public:
    using TQStoryElement::TQStoryElement;
    static const TQSoupModelClass& modelClass();
    const TQSoupModelClass& soupModelClass() const override { return modelClass(); }
    static Ref<const TQStoryCharacter> storyCharacterWithSoup(TQSoup& soup);
};

class TQStoryLocation final : public TQStoryElement {
public:
    using TQStoryElement::TQStoryElement;
    static const TQSoupModelClass& modelClass();
    const TQSoupModelClass& soupModelClass() const override { return modelClass(); }
    static Ref<const TQStoryLocation> storyLocationWithSoup(TQSoup& soup);
};

}  // namespace kavrit
