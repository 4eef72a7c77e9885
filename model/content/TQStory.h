#pragma once
// The story record of a document: the lists of its story characters and locations and the story
// panes' settings. A soup record ("story", notice "TQStoryChanged", change type 1 for every key);
// the sorting types and display flags are not undoable, the lists are.

#include "model/content/TQSoupModelObject.h"
#include "model/content/TQStoryElement.h"
#include "model/content/TQStorySortingType.h"

#include <QString>

#include <vector>

namespace kavrit {

class TQSoup;

inline const QString TQStoryCharactersKey = QStringLiteral("characters");
inline const QString TQStoryLocationsKey = QStringLiteral("locations");
inline const QString TQStoryCharactersSortingTypeKey = QStringLiteral("characters-sorting-type");
inline const QString TQStoryLocationsSortingTypeKey = QStringLiteral("locations-sorting-type");
inline const QString TQStoryPointsSortingTypeKey = QStringLiteral("points-sorting-type");
inline const QString TQStoryPointsShowStoryPointsDetails = QStringLiteral("show-story-points-details");
inline const QString TQStoryPointsExpandStoryPointsInline = QStringLiteral("expand-story-points-inline");

class TQStory final : public TQSoupModelObject {
public:
    using TQSoupModelObject::TQSoupModelObject;

    static const TQSoupModelClass& modelClass();
    const TQSoupModelClass& soupModelClass() const override { return modelClass(); }
    // Registers the story, story location and story character kinds.
    static void registerSoupModels();

    // A new story in the soup holding only "expand-story-points-inline" = true.
    static Ref<const TQStory> storyWithSoup(TQSoup& soup);

    // The records of the stored lists; keys that no longer resolve are skipped.
    std::vector<Ref<const TQStoryCharacter>> characters() const;
    std::vector<Ref<const TQStoryLocation>> locations() const;
    void setCharacters(const std::vector<Ref<const TQStoryCharacter>>& characters) const;
    void setLocations(const std::vector<Ref<const TQStoryLocation>>& locations) const;
    void addCharacter(const TQStoryCharacter& character) const;
    void addLocation(const TQStoryLocation& location) const;
    // Every occurrence of each record's key goes.
    void removeCharacters(const std::vector<Ref<const TQStoryCharacter>>& characters) const;
    void removeLocations(const std::vector<Ref<const TQStoryLocation>>& locations) const;

    // Alphabetically, alphabetically and by first appearance when nothing is stored; setters store
    // only a different value.
    const TQStorySortingType* charactersSortingType() const;
    const TQStorySortingType* locationsSortingType() const;
    const TQStorySortingType* pointsSortingType() const;
    void setCharactersSortingType(const TQStorySortingType* type) const;
    void setLocationsSortingType(const TQStorySortingType* type) const;
    void setPointsSortingType(const TQStorySortingType* type) const;

    // Absent is false; setters store only a different value.
    bool showStoryPointDetails() const;
    bool expandStoryPointsInline() const;
    void setShowStoryPointDetails(bool show) const;
    void setExpandStoryPointsInline(bool expand) const;
};

}  // namespace kavrit
